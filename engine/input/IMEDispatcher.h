#pragma once
// Text input: one attached receiver at a time gets inserted text and backward deletion; the
// keyboard is shown while a receiver is attached.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class IMEDelegate {
public:
    virtual ~IMEDelegate();
    // Makes this the one receiver and opens the keyboard, detaching any other receiver.
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    virtual bool canAttachWithIME() { return true; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return true; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* text, size_t length);
    virtual void deleteBackward();
};

class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    IMEDelegate* getAttachedDelegate() const { return attached_; }
    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();
    bool isKeyboardShown() const { return keyboardShown_; }
    // Called with true when the keyboard opens and false when it closes (the desktop host turns
    // text input on and off).
    void setKeyboardHandler(std::function<void(bool)> handler) { keyboardHandler_ = std::move(handler); }
    // Detaches without callbacks (director reset) or when the receiver is destroyed.
    void forgetDelegate(IMEDelegate* delegate);

private:
    IMEDispatcher() = default;
    void setKeyboard(bool shown);

    IMEDelegate* attached_ = nullptr;
    bool keyboardShown_ = false;
    std::function<void(bool)> keyboardHandler_;
};

}  // namespace engine
