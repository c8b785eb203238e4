#include "platform/messages.h"

#include <cstdio>

#include "platform/text.h"

namespace platform {

namespace {

// Before the program installs its message box (and in command-line tools)
// messages are written to stderr, one per paragraph, in the terminal's UTF-8.
class StderrMessages : public Messages {
public:
    void show(MessageKind kind, const std::string& text) override {
        std::string shown = Utf8(text);
        for (char& c : shown)
            if (c == '\r') c = '\n';
        std::fprintf(stderr, "%s%s\n", kind == MessageKind::Error ? "Erro: " : "", shown.c_str());
        std::fflush(stderr);
    }
    void beep() override {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
};

StderrMessages defaultSink;
Messages* installedSink = nullptr;

}  // namespace

Messages& messages() { return installedSink ? *installedSink : defaultSink; }

void setMessages(Messages* sink) { installedSink = sink; }

MessageRecorder::MessageRecorder() : previous_(installedSink) { installedSink = this; }

MessageRecorder::~MessageRecorder() { installedSink = previous_; }

void MessageRecorder::show(MessageKind kind, const std::string& text) { shown.push_back({kind, text}); }

std::vector<std::string> MessageRecorder::texts() const {
    std::vector<std::string> result;
    result.reserve(shown.size());
    for (const auto& entry : shown) result.push_back(entry.text);
    return result;
}

}  // namespace platform
