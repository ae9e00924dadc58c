// What the window shows before the guest draws: the logo, the console and the change-CD buttons.
// All of it works on `gDisplay`.
#pragma once

namespace vexmir {

inline constexpr const char* kProgramTitle = "Vexmir 0.2pre";

/// Opens the text console in the space below the logo.
bool openConsole();
/// Adds a change-CD button for each CD-ROM drive.
void initMenu();
/// Paints the whole start screen and shows it.
void drawLogo();
/// A button's action: ejects the CD, unless the guest has locked it in, and asks for another.
/// `parameter` points to the drive's position, an int.
void changeCDFunc(void* parameter);

} // namespace vexmir
