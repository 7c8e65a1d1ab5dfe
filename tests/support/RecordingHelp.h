#pragma once
// A help engine for tests: records the help contexts asked for.
#include "platform/ui/Application.h"

#include <string>
#include <vector>

class RecordingHelp : public HelpViewer {
public:
    struct Request {
        std::string file;
        int context;
    };
    explicit RecordingHelp(std::vector<Request>* log) : log_(log) {}
    void ShowContext(const std::string& file, int context) override { log_->push_back({file, context}); }

private:
    std::vector<Request>* log_;
};
