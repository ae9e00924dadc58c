/*
 * Lays out the window from the size of the display mode: a logo band on top, a text console below
 * it and buttons for the CD drives. `openConsole` and `initMenu` have to come before `drawLogo`,
 * which paints the menu and clears the console. A button keeps a pointer to its drive's position,
 * and `changeCDFunc` finds the drive through it when the user clicks.
 */
#include "start_screen.h"

#include "display/display.h"
#include "display/gif.h"
#include "display/host/system.h"
#include "display/resources.h"
#include "foundation/memory_file.h"
#include "io/ide/cdrom_device.h"
#include "io/ide/ide.h"

namespace vexmir {
namespace {

/// On all but the smallest screen, the logo has a band of this height to itself.
constexpr int kLogoBandHeight = 150;

bool isSmall(const DisplayCharacteristics& mode) { return mode.height < 600; }

ConstMemMapFile fileOver(std::span<const std::uint8_t> resource) {
    return {resource.data(), static_cast<unsigned>(resource.size())};
}

} // namespace

bool openConsole() {
    constexpr int kGlyphWidth = 8, kGlyphHeight = 15, kMargin = 20;
    const DisplayCharacteristics& mode = gDisplay->mode();
    ConstMemMapFile font = fileOver(ppc_font);
    if (isSmall(mode))
        return gDisplay->openVT(77, 25, 12, 100, font);

    // A screen of 1024 by 768 gets 984 / 8 = 123 columns and 598 / 15 = 39 rows. Centring the 984
    // pixels then leaves 20 on either side.
    const int columns = (mode.width - 2 * kMargin) / kGlyphWidth;
    const int rows = (mode.height - kLogoBandHeight - kMargin) / kGlyphHeight;
    return gDisplay->openVT(columns, rows, (mode.width - columns * kGlyphWidth) / 2, kLogoBandHeight, font);
}

void initMenu() {
    static std::array<int, kIDEPositions> positions{0, 1}; // the buttons keep pointing at these
    for (int& position : positions) {
        const IDEConfig& drive = *ide_get_config(position);
        // This test also supports the cast to `CDROMDeviceFile` in `changeCDFunc`.
        if (drive.installed && drive.protocol == IDEProtocol::ATAPI) {
            ConstMemMapFile image = fileOver(ppc_button_changecd);
            gDisplay->insertMenuButton(image, changeCDFunc, &position);
        }
    }
    gDisplay->finishMenu();
}

void drawLogo() {
    ConstMemMapFile image = fileOver(ppc_img);
    const Gif logo(image);
    const DisplayCharacteristics& mode = gDisplay->mode();

    // The fill covers the whole screen, so the logo and the menu must be drawn after it.
    gDisplay->fillRGB(0, 0, mode.width, mode.height, opaque(255, 255, 255));
    logo.draw(gDisplay, (mode.width - logo.width()) / 2,
              isSmall(mode) ? 0 : (kLogoBandHeight - logo.height()) / 2);
    gDisplay->drawMenu();

    constexpr int kBlank = makeVcp(VcBlue, VcBlack);
    gDisplay->setAnsiColor(kBlank);
    gDisplay->fillAllVT(kBlank, ' ');
    gDisplay->setAnsiColor(makeVcp(VcBright | VcBlue, VcTransparent));
    gDisplay->printf("\033[H%s - a 32-bit PowerPC Macintosh emulator\n\n", kProgramTitle);
    gDisplay->displayShow();
}

void changeCDFunc(void* parameter) {
    auto& drive = static_cast<CDROMDeviceFile&>(*ide_get_config(*static_cast<int*>(parameter))->device);
    {
        // The lock ends with this block, so the drive is not held while the dialog waits for the
        // user.
        const DriveLock lock(drive);
        if (drive.isLocked())
            return;
        drive.setReady(false);
    }

    String path;
    // After a cancelled dialog the drive stays not ready, as it does when the new source cannot be
    // opened.
    if (!sys_gui_open_file_dialog(path, "title", "*.*", "alle", "testa", true))
        return;
    const DriveLock lock(drive);
    if (drive.changeDataSource(path.c_str()))
        drive.setReady(true);
}

} // namespace vexmir
