// How the terminal reads its input: one byte at a time, so that nothing has to be buffered.
#include "display/vt100.h"

#include "display/colour.h"

#include <algorithm>
#include <span>

namespace vexmir {
namespace {

// Unnumbered names count on from the one before, so BS is 8, SI is 15 and ESC is 27. A name put in
// between would shift those after it.
enum Control : std::uint8_t { BEL = 7, BS, TAB, LF, VT, FF, CR, SO, SI, CAN = 24, SUB = 26, ESC };

/// A sequence that is still unfinished after this many bytes is dropped, so that the console
/// comes back to life.
constexpr int kLongestSequence = 32767;
/// Larger parameters count as this.
constexpr int kLargestParameter = 99999;

constexpr bool isDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

} // namespace

// All parser state lives in members, so a sequence may be split over several calls. A negative
// `len` counts as 0, because as a span's size it would turn into a huge number.
void VT100Display::termWrite(const void* buf, int len) {
    for (const std::uint8_t byte : std::span(static_cast<const std::uint8_t*>(buf), std::max(len, 0))) {
        interpret(byte);
        // The ESC that opens a sequence has just set the count to 0 and is then counted here as
        // byte 1.
        if (mState != State::Text && ++mSequenceLength >= kLongestSequence)
            mState = State::Text;
    }
}

void VT100Display::interpret(std::uint8_t byte) {
    // Control characters act between the parts of a sequence, but not inside one.
    const bool betweenParts = mState == State::Text || mState == State::Escape || mState == State::Sequence ||
                              mState == State::Command;
    // A control character taken here leaves the state alone unless it is CAN, SUB or ESC, so a
    // backspace after "ESC [" moves the cursor and the sequence goes on.
    if (betweenParts && interpretControl(byte))
        return;

    switch (mState) {
    case State::Text: putChar(byte); break;
    case State::Escape: mState = interpretEscape(byte); break;
    case State::CharacterSet:
        // There are no line-drawing glyphs; a blue background marks the text that asks for them.
        mColour = makeVcp(VcGrey, byte == '0' ? VcBlue : VcBlack);
        mState = State::Text;
        break;
    // Both states are read alike. They differ in the test above: after the first digit or
    // semicolon, control characters go to `interpretSequence` too.
    case State::Sequence:
    case State::Parameters: mState = interpretSequence(byte); break;
    // Commands are read only to be skipped. In "ESC ] 0 ; title BEL" the 0 leads to CommandNumber,
    // the semicolon to CommandText, and the BEL, being below a space, back to Text.
    case State::Command:
    case State::CommandNumber: mState = isDigit(byte) ? State::CommandNumber : State::CommandText; break;
    case State::CommandText: mState = byte < ' ' ? State::Text : State::CommandText; break;
    }
}

/// False if `byte` is no control character.
bool VT100Display::interpretControl(std::uint8_t byte) {
    switch (byte) {
    case BEL: break;
    case BS: doBS(); break;
    case TAB: doTab(); break;
    case LF:
    case VT:
    case FF:
        doLF();
        if (mAutoNewLine)
            doCR();
        break;
    case CR: doCR(); break;
    case SO:
    case SI: mShiftOut = byte == SO; break;
    // These abandon a sequence that has begun; in plain text they change nothing.
    case CAN:
    case SUB: mState = State::Text; break;
    // A new ESC also replaces an unfinished sequence, and its length is counted afresh.
    case ESC:
        mState = State::Escape;
        mSequenceLength = 0;
        break;
    default: return false;
    }
    return true;
}

// Gives the state for the next byte. Whatever is complete after this byte, and any byte without a
// case, goes back to Text.
VT100Display::State VT100Display::interpretEscape(std::uint8_t byte) {
    switch (byte) {
    case '[': return beginSequence(false);
    case ']': return State::Command;
    case '(':
    case ')':
    case '*':
    case '+': return State::CharacterSet;
    case '7': saveCursor(); break;
    case '8': restoreCursor(); break;
    case 'D': doLF(); break;
    case 'E':
        doCR();
        doLF();
        break;
    case 'M': doRI(); break;
    case '=':
    case '>': mCursorKeys = byte == '='; break;
    }
    return State::Text;
}

// Called for "[" and again for "?", so parameters read before a "?" are forgotten. Old values need
// no clearing, since `parseCsiParams` sets each slot as it opens it.
VT100Display::State VT100Display::beginSequence(bool isPrivate) {
    mPrivateSequence = isPrivate;
    mParameters.count = 0;
    return State::Sequence;
}

VT100Display::State VT100Display::interpretSequence(std::uint8_t byte) {
    if (parseCsiParams(byte))
        return State::Parameters;
    if (byte == '?')
        return beginSequence(true);
    runSequence(byte);
    return State::Text;
}

/// Adds `byte` to the parameters; false if it is the final byte instead.
bool VT100Display::parseCsiParams(std::uint8_t byte) {
    auto& [values, count] = mParameters;
    // Once the slots are full, a further semicolon counts as the final byte. `runSequence` has no
    // case for it, so the sequence ends without effect.
    const bool separates = byte == ';' && count < std::ssize(values);
    if (!separates && !isDigit(byte))
        return false;

    // The first slot opens with the first digit or semicolon. ";5" thus gives a missing parameter
    // and then 5, while no parameters at all leave the count at 0.
    if (count == 0)
        values[count++] = Parameters::kMissing;
    if (separates) {
        values[count++] = Parameters::kMissing;
    } else {
        int& value = values[count - 1];
        // The cap is applied after each digit, so the largest intermediate result is 99999 * 10 +
        // 9 = 999999, which cannot overflow.
        value = std::min(std::max(value, 0) * 10 + (byte - '0'), kLargestParameter);
    }
    return true;
}

void VT100Display::runSequence(std::uint8_t final) {
    const auto [x, y] = mCursor;
    const int n = mParameters.get(0, 1);
    // No more than the cells from the cursor to the right edge: with 80 columns, x = 75 and n = 10
    // this is 5.
    const int chars = std::min(n, mColumns - x);

    switch (final) {
    case 'A': return gotoXY(x, y - n);
    case 'B': return gotoXY(x, y + n);
    case 'C': return gotoXY(x + n, y);
    case 'D': return gotoXY(x - n, y);
    case 'E': return gotoXY(0, y + n);
    case 'F': return gotoXY(0, y - n);
    case 'G':
    case '`': return gotoXY(n - 1, y);
    case 'd': return gotoAbsXY(x, n - 1);
    // The row comes first and both count from 1, so "ESC [ 5 ; 10 H" goes to x = 9, y = 4.
    case 'H':
    case 'f': return gotoAbsXY(mParameters.get(1, 1) - 1, n - 1);
    case 's': return saveCursor();
    case 'u': return restoreCursor();
    case 'r': return setScrollRegion(n, mParameters.get(1, mRows));
    case 'J': return eraseInDisplay(mParameters.get(0, 0));
    case 'K': return eraseInLine(mParameters.get(0, 0));
    case 'L': return scrollUp(y, mBottom, n);
    case 'M': return scrollDown(y, mBottom, n);
    case '@': return insertChars(chars);
    case 'P': return deleteChars(chars);
    case 'X': return blank(x, y, chars, 1);
    case 'h':
    case 'l': {
        const int mode = mParameters.get(0, Parameters::kMissing);
        return mPrivateSequence ? setPrivateMode(mode, final == 'h') : setMode(mode, final == 'h');
    }
    // Without parameters the loop still has to run once, with 0; "1;31" makes two calls, with 1
    // and then 31.
    case 'm':
        for (int i = 0; i < std::max(mParameters.count, 1); ++i)
            setGraphicRendition(mParameters.get(i, 0));
    }
}

} // namespace vexmir
