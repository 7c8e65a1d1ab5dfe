/*
 * Renders a help topic as rich text and presents it in a top-level window. ShowTopic swaps the
 * content, title and context number but does not make the window visible; Present brings it up but
 * leaves the content alone, so showing a new topic to the user takes both calls. TopicHtml walks
 * the topic's blocks, and the helpers above it turn each block's spans into escaped text.
 */
#include "HelpWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Topic text is plain data: without escaping, an ampersand or angle bracket in it would be parsed
// as markup by setHtml.
QString Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

QString BlockHtml(const HelpBlock& block)
{
    QString html;
    for (const HelpSpan& span : block.spans)
        html += span.emphasis ? QStringLiteral("<b>") + Escaped(span.text) + QStringLiteral("</b>")
                              : Escaped(span.text);
    return html;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Pomoc"));
    browser_->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);  // owned by the window
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 480);
}

QString HelpWindow::TopicHtml(const HelpTopic& topic)
{
    QString html = QStringLiteral("<h2>") + Escaped(topic.title) + QStringLiteral("</h2>\n");
    bool inList = false;
    for (const HelpBlock& block : topic.blocks) {
        const bool item = block.kind == HelpBlock::Kind::ListItem;
        // List items arrive as a flat run, so the list element is opened and closed where the kind
        // changes. Paragraph, item, item, paragraph opens one list before the first item and
        // closes it before the last paragraph.
        if (item && !inList)
            html += QStringLiteral("<ul>\n");
        if (!item && inList)
            html += QStringLiteral("</ul>\n");
        inList = item;
        html += item ? QStringLiteral("<li>") + BlockHtml(block) + QStringLiteral("</li>\n")
                     : QStringLiteral("<p>") + BlockHtml(block) + QStringLiteral("</p>\n");
    }
    // A topic whose last block is an item has no later block to close its list.
    if (inList)
        html += QStringLiteral("</ul>\n");
    return html;
}

void HelpWindow::ShowTopic(const HelpTopic& topic)
{
    context_ = topic.context;
    setWindowTitle(QString::fromStdString(topic.title));
    browser_->setHtml(TopicHtml(topic));
    browser_->document()->setDocumentMargin(10);
    browser_->verticalScrollBar()->setValue(0);
}

void HelpWindow::Present()
{
    // A modal window blocks every window that is not its own; making the help
    // window transient for it keeps it usable, and in front of it.
    create();
    if (QWindow* handle = windowHandle()) {
        // Stays null when no other modal window is active, which also clears a transient parent
        // left from an earlier call.
        QWindow* over = nullptr;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
            over = modal->window()->windowHandle();
        if (handle->transientParent() != over)
            handle->setTransientParent(over);
    }
    // Clears only the minimized bit, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
