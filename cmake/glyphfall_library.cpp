// libglyphfall.so is assembled from the engine and the game folders; this unit only gives the
// shared library a source of its own. The entry points live in Classes/app and engine/platform.
