#pragma once

#include <QPoint>
#include <vector>

// Synthesised keyboard and mouse input through SendInput, so that it reaches the
// foreground window as if typed and clicked by the user. Keys are the virtual-key
// codes the program speaks already; the pointer is placed in screen pixels.
class WinInput {
  public:
    enum class Button { Left, Right, Middle };

    void key(int virtualKey, bool down);
    void button(Button button, bool down);
    void moveTo(QPoint screenPosition);
    QPoint position() const;
    // Every button and then every key pressed here and not yet released goes up, last
    // pressed first: the end of the program leaves nothing held.
    void releaseAll();

    // Whether the key lies in the extended part of the keyboard (arrows, the block
    // above them, the right-hand Ctrl and Alt...), which its input must say, or it
    // arrives as the key of the numeric pad with the same code.
    static bool isExtendedKey(int virtualKey);

  private:
    void sendKey(int virtualKey, bool down);
    void sendButton(Button button, bool down);

    std::vector<int> heldKeys_;        // in the order pressed
    std::vector<Button> heldButtons_;  // in the order pressed
};
