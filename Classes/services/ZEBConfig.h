#pragma once
// Build-time settings of the service layer: the gold packs, the store settings handed to the Java
// side and the leaderboard identifier.

#include <string>

// Number of gold packs.
extern const int IAP_NUM;
// Gold of pack 0, 1, 2.
extern const int IAP_PRODUCT_GET_GOLD[3];
// Store product identifier of pack 0, 1, 2.
extern const char* const IAP_PRODUCT_SKUs[3];
// The store setting sent with the store initialisation (code 0).
extern const char* const IAP_STORE_SETTING;
// The store's public key (base64 of its DER SubjectPublicKeyInfo) that purchase reports are
// verified with: the build setting GLYPHFALL_STORE_PUBLIC_KEY (cmake/GlyphfallStoreKey.cmake), in
// desktop builds the public half of the pair the build made for the desktop store.
extern const char* const IAP_STORE_PUBLIC_KEY;
// The game's leaderboard on the platform game service.
extern const char* const LEADERBOARD_IDENTIFY;

// Hooks supplied by the game: whether the player is known at start (true) and the player's
// identifier for the Java side (empty).
bool ZEBIsPlayerLoadSucc();
std::string ZEBGetPlayerId();
