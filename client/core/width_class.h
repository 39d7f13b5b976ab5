#pragma once

// Layout width classes by logical window width, both ends inclusive.
enum class WidthClass { Mobile, Tablet, Desktop, FourK };

constexpr WidthClass widthClassOf(int width) {
    if (width <= 450)
        return WidthClass::Mobile;
    if (width <= 800)
        return WidthClass::Tablet;
    if (width <= 1920)
        return WidthClass::Desktop;
    return WidthClass::FourK;
}

// The one question most screens ask: only DESKTOP gets the wide layout (side menu, tables).
constexpr bool isDesktop(int width) {
    return widthClassOf(width) == WidthClass::Desktop;
}
