/*
 * Puts one preview control on a form and reads back what it paints: View grabs the control's
 * viewport as an image, and ShowsAPage searches that image for pure white.
 */
#include "PreviewSupport.h"

#include <QAbstractScrollArea>
#include <QPixmap>

PreviewWindow::PreviewWindow(int width, int height) : form(std::make_unique<TForm>(nullptr))
{
    form->SetClientWidth(width);
    form->SetClientHeight(height);
    preview = NewComponent<TQRPreview>(form.get());
    preview->SetParent(form.get());
    preview->SetBounds(0, 0, width, height);
    form->Show();
}

PreviewWindow::~PreviewWindow() = default;

QAbstractScrollArea* PreviewWindow::Area() const
{
    return static_cast<QAbstractScrollArea*>(preview->Widget());
}

QImage PreviewWindow::View() const
{
    // RGB32 pixels read back fully opaque, as the comparison with qRgb in ShowsAPage needs.
    return Area()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool PreviewWindow::ShowsAPage() const
{
    const QImage view = View();
    // A step of 4 both ways meets any white area of at least 4 by 4 pixels.
    for (int y = 0; y < view.height(); y += 4)
        for (int x = 0; x < view.width(); x += 4)
            if (view.pixel(x, y) == qRgb(255, 255, 255))
                return true;
    return false;
}
