#pragma once
// The help window: one plain top-level window that shows one topic at a time.
#include "HelpFile.h"

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic in the window (titled with the topic's title), from its top.
    void ShowTopic(const HelpTopic& topic);
    // Shows the window, restored, in front and active. With a modal window
    // open, the help window is put over that window so the user can still
    // read, scroll and close it.
    void Present();

    int Context() const { return context_; }
    QTextBrowser* Browser() const { return browser_; }

    // The topic as the rich text the window shows.
    static QString TopicHtml(const HelpTopic& topic);

private:
    QTextBrowser* browser_;  // owned by the window
    int context_ = 0;
};
