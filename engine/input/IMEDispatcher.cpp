/*
 * Routes text input to the one attached receiver and keeps the keyboard state in step with it.
 * Receivers attach and detach through the shared dispatcher, which asks their consent first and
 * notifies them afterwards. A destroyed receiver removes itself.
 */
#include "engine/input/IMEDispatcher.h"

#include "engine/base/Ref.h"

namespace engine {

IMEDelegate::~IMEDelegate() {
    IMEDispatcher::getInstance()->forgetDelegate(this);
}

bool IMEDelegate::attachWithIME() {
    return IMEDispatcher::getInstance()->attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME() {
    return IMEDispatcher::getInstance()->detachDelegateWithIME(this);
}

void IMEDelegate::insertText(const char*, size_t) {}

void IMEDelegate::deleteBackward() {}

IMEDispatcher* IMEDispatcher::getInstance() {
    static auto* instance = new IMEDispatcher();  // never destroyed
    return instance;
}

void IMEDispatcher::setKeyboard(bool shown) {
    // The handler hears only changes: when one receiver takes over from another, the keyboard
    // stays open and no call is made.
    if (keyboardShown_ == shown) return;
    keyboardShown_ = shown;
    if (keyboardHandler_) keyboardHandler_(shown);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate) return false;
    if (delegate == attached_) {
        setKeyboard(true);
        return true;
    }
    // Both consents come before any change, so a refusal leaves the old receiver attached.
    if (attached_ && !attached_->canDetachWithIME()) return false;
    if (!delegate->canAttachWithIME()) return false;
    IMEDelegate* old = attached_;
    // Switched before the callbacks, so they already see the new receiver as attached.
    attached_ = delegate;
    if (old) old->didDetachWithIME();
    delegate->didAttachWithIME();
    setKeyboard(true);
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || delegate != attached_) return false;
    if (!delegate->canDetachWithIME()) return false;
    attached_ = nullptr;
    delegate->didDetachWithIME();
    setKeyboard(false);
    return true;
}

void IMEDispatcher::forgetDelegate(IMEDelegate* delegate) {
    // Runs from the base destructor, when the derived part is gone, so neither consent nor
    // notification is attempted.
    if (delegate && delegate == attached_) {
        attached_ = nullptr;
        setKeyboard(false);
    }
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (!attached_ || !text) return;
    IMEDelegate* d = attached_;
    // The receiver may drop its last reference while handling the text; a Ref is therefore
    // retained until the call returns.
    Ref* ref = dynamic_cast<Ref*>(d);
    if (ref) ref->retain();
    d->insertText(text, length);
    if (ref) ref->release();
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (!attached_) return;
    IMEDelegate* d = attached_;
    Ref* ref = dynamic_cast<Ref*>(d);
    if (ref) ref->retain();
    d->deleteBackward();
    if (ref) ref->release();
}

}  // namespace engine
