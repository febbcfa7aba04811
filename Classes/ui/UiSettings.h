#pragma once
// Build-time text settings of the widgets and notices.

// The system font of text labels; empty selects the platform's default font.
inline constexpr const char* FONT_ZH_USE = "";
// The bitmap font of MenuItemImageLabelFnt.
inline constexpr const char* LABEL_FNT_FILE = "fnt/labelFnt.fnt";
