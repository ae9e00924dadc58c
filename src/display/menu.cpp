// The row of buttons along the top of the screen.
#include "display/display.h"

#include "display/gif.h"

#include <algorithm>

namespace vexmir {
namespace {

struct MenuEntry : Object {
    MenuEntry(int left, Stream& gif, MenuAction onClick, void* argument)
        : x(left), action(onClick), parameter(argument), image(gif) {}

    /// All four edges count as inside.
    bool contains(int px, int py) const {
        return px >= x && px <= x + image.width() && py >= 0 && py <= image.height();
    }

    int x;
    MenuAction action;
    void* parameter;
    Gif image;
};

} // namespace

// Buttons line up from left to right in the order of insertion: an image 115 pixels wide moves the
// next button's left edge by 115. The menu's height only grows, to fit the tallest image.
void SystemDisplay::insertMenuButton(Stream& gif, MenuAction action, void* parameter) {
    auto entry = std::make_unique<MenuEntry>(mNextMenuX, gif, action, parameter);
    mNextMenuX += entry->image.width();
    mMenuHeight = std::max(mMenuHeight, entry->image.height());
    // Gives up ownership to the menu, so it comes after the last use of `entry`.
    mMenu.insert(entry.release());
}

// Centres each image in the strip: 25 rows in a height of 28 start at row 1.
void SystemDisplay::drawMenu() {
    for (const MenuEntry* entry : mMenu.elements<MenuEntry>())
        entry->image.draw(this, entry->x, (mMenuHeight - entry->image.height()) / 2);
}

void SystemDisplay::clickMenu(int x, int y) {
    for (const MenuEntry* entry : mMenu.elements<MenuEntry>())
        if (entry->contains(x, y))
            entry->action(entry->parameter);
}

} // namespace vexmir
