// Opens a window and prints every event that a machine would get from it, one to a line.
#include "display/display.h"
#include "display/host/system.h"
#include "display/stop_request.h"
#include "foundation/format.h"
#include "foundation/sys_process.h"
#include "foundation/sys_thread.h"

namespace vexmir {
namespace {

bool gStopped = false;

void print(const DisplayEvent& event) {
    const KeyEvent& key = event.key;
    const MouseEvent& mouse = event.mouse;
    if (event.type == evKey)
        kz_printf("%s %02x chr %02x\n", key.pressed ? "press" : "release", key.keycode, key.chr);
    else
        kz_printf("mouse %d,%d buttons %d%d%d\n", mouse.relx, mouse.rely, mouse.button1, mouse.button2,
                  mouse.button3);
}

} // namespace

void ppc_stop() { gStopped = true; }

} // namespace vexmir

int main() {
    using namespace vexmir;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!initSystem())
        return 1;
    gDisplay = allocSystemDisplay("Probe", gGraphicModes[1]);
    for (DisplayEvent event; !gStopped; sys_suspend())
        while (gDisplay->getEvent(event))
            print(event);
    delete gDisplay;
    doneSystem();
    sys_exit(0);
}
