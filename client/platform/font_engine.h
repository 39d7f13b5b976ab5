#pragma once

// On Windows, has Qt draw text with FreeType, as on Linux, instead of the system's GDI engine: the
// program carries its own fonts (Outfit, the Indian scripts, the icons), and FreeType draws them the
// same on both systems. Qt's GDI engine also crashed reading a fallback font that Wine offered from
// the Linux machine. A platform the user names (QT_QPA_PLATFORM) is left as it is. Called before
// the application object; elsewhere than on Windows it does nothing.
void chooseFontEngine();
