// The terminal behind the text console. It understands a subset of the VT100 and ANSI control
// sequences, and no byte stream is an error to it.
#pragma once

#include "foundation/object.h"

#include <array>

namespace vexmir {

class SystemDisplay;

/// The room that `vcpToAnsi` needs.
inline constexpr int kAnsiColourSize = 13;

/// Writes the control sequence that selects a colour pair. A transparent half is left out.
void vcpToAnsi(char* buf, int vcp);

class VT100Display : public Object {
public:
    /// Clears the console of `display`, with `vcp` as the default colour.
    VT100Display(int columns, int rows, SystemDisplay* display, int vcp);

    virtual void setBounds(int columns, int rows);

    /// A sequence may be split between calls at any byte.
    void termWrite(const void* buf, int len);

    void getCursor(int& x, int& y) const;
    /// Stays inside the console, and in origin mode inside the scroll region.
    void gotoXY(int x, int y);
    /// In origin mode `y` counts from the top of the scroll region.
    void gotoAbsXY(int x, int y);
    void saveCursor() { mSaved = mCursor; }
    void restoreCursor() { gotoXY(mSaved.x, mSaved.y); }

    void doLF();
    void doCR() { mCursor.x = 0; }
    void doBS();
    void doRI();
    /// Moves the view down: the text of rows `top` to `bottom` - 1 rises by `n` lines.
    void scrollDown(int top, int bottom, int n);
    void scrollUp(int top, int bottom, int n);

    void setMode(int mode, bool on);
    void setPrivateMode(int mode, bool on);
    void setAutoNewLine(bool on) { mAutoNewLine = on; }
    void setGraphicRendition(int n);
    static void termifyColor(int& c) { c &= 0xffff; }

private:
    enum class State {
        Text,
        Escape,        // after ESC
        CharacterSet,  // after ESC (
        Sequence,      // after ESC [ or ESC [ ?
        Parameters,    // among their numbers
        Command,       // after ESC ]
        CommandNumber, // among its digits
        CommandText,
    };

    struct Position {
        int x = 0, y = 0;
    };

    /// The numbers of a control sequence.
    struct Parameters {
        static constexpr int kMissing = -1;

        int get(int i, int fallback) const {
            return i < count && values[i] != kMissing ? values[i] : fallback;
        }

        std::array<int, 16> values{};
        int count = 0;
    };

    // vt100_parser.cpp
    void interpret(std::uint8_t byte);
    bool interpretControl(std::uint8_t byte);
    State interpretEscape(std::uint8_t byte);
    State interpretSequence(std::uint8_t byte);
    State beginSequence(bool isPrivate);
    bool parseCsiParams(std::uint8_t byte);
    void runSequence(std::uint8_t final);

    // vt100.cpp
    void putChar(std::uint8_t ch);
    void doTab();
    void blank(int x, int y, int w, int h);
    void copyRow(int from, int to);
    void eraseInLine(int part);
    void eraseInDisplay(int part);
    void insertChars(int n);
    void deleteChars(int n);
    void setScrollRegion(int first, int last);
    void setForeground(int vc);
    void setBackground(int vc);

    SystemDisplay* mDisplay;
    int mColumns, mRows;
    Position mCursor, mSaved;
    int mTop = 0, mBottom; // the scroll region; mBottom lies just outside it

    int mColour, mDefaultColour;
    bool mBright = false;
    bool mAutoWrap = true;
    bool mOriginMode = false;
    bool mAutoNewLine = false;
    // These three are recorded, and change nothing.
    bool mShiftOut = false;
    bool mCursorKeys = false;
    bool mInsertMode = false;

    State mState = State::Text;
    bool mPrivateSequence = false;
    Parameters mParameters;
    int mSequenceLength = 0;
};

} // namespace vexmir
