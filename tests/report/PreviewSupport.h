#pragma once
// A window with a preview control filling it, shown on the offscreen
// screen, and what its view shows.
#include "platform/report/QRPreview.h"
#include "platform/ui/Form.h"

#include <QImage>

#include <memory>

class QAbstractScrollArea;

struct PreviewWindow {
    explicit PreviewWindow(int width = 600, int height = 800);
    ~PreviewWindow();

    QAbstractScrollArea* Area() const;
    // The view as the control paints it now.
    QImage View() const;
    // Whether the view shows a white page.
    bool ShowsAPage() const;

    std::unique_ptr<TForm> form;
    TQRPreview* preview = nullptr;
};
