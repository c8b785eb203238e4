#pragma once
// Every message the program shows goes through this one interface: the
// program installs a message box, tests install a recorder, so every text can
// be asserted and no test ever waits on a modal box.
#include <string>
#include <vector>

namespace platform {

enum class MessageKind { Plain, Error };

class Messages {
public:
    virtual ~Messages() = default;
    // text is in the code page (platform/code_page.h); carriage returns (13)
    // are line breaks.
    virtual void show(MessageKind kind, const std::string& text) = 0;
    virtual void beep() = 0;
};

// The process-wide sink. Until one is installed messages go to stderr.
Messages& messages();
void setMessages(Messages* sink);

inline void ShowMessage(const std::string& text) { messages().show(MessageKind::Plain, text); }
inline void ShowErrorMessage(const std::string& text) { messages().show(MessageKind::Error, text); }
inline void Beep() { messages().beep(); }

// Keeps what would have been shown, in order; installs itself for its lifetime.
class MessageRecorder : public Messages {
public:
    struct Entry {
        MessageKind kind;
        std::string text;
    };
    MessageRecorder();
    ~MessageRecorder() override;
    void show(MessageKind kind, const std::string& text) override;
    void beep() override { ++beeps; }

    std::vector<std::string> texts() const;
    void clear() { shown.clear(); beeps = 0; }

    std::vector<Entry> shown;
    int beeps = 0;

private:
    Messages* previous_;
};

}  // namespace platform
