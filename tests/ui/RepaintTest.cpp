// A control's repaint paints that control: the form it stands on shows its
// surface as it is and paints itself anew only when it is asked to or when
// a part of it comes into view.
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Finds out which changes to controls make the form beneath them paint itself. CountingForm fills
// its surface with red and counts its Paint calls, and FormWithControls shows such a form with an
// edit, a transparent label and a progress bar on it. One test sets the count back to zero, makes
// a single change, lets messages run and then looks at the count. The other grabs the form as an
// image and looks for the red where no child covers it.
class CountingForm : public TForm {
public:
    using TForm::TForm;
    void Paint() override
    {
        ++paints;
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect({0, 0, 400, 200});
    }
    int paints = 0;
};

struct FormWithControls {
    FormWithControls()
    {
        form->SetBounds(0, 0, 400, 200);
        edit->SetParent(form.get());
        edit->SetBounds(10, 10, 120, 24);
        label->SetParent(form.get());
        label->SetTransparent(true);
        // With a fixed size a new caption leaves the label's bounds alone, so no part of the form
        // comes into view through a resize.
        label->SetAutoSize(false);
        label->SetCaption("Od:");
        label->SetBounds(150, 10, 60, 16);
        bar->SetParent(form.get());
        bar->SetBounds(10, 50, 300, 20);
        form->Show();
        QApplication::processEvents();
    }
    // Stands before the controls because members are initialised in this order and each control is
    // given the form as its owner.
    std::unique_ptr<CountingForm> form = std::make_unique<CountingForm>(nullptr);
    TEdit* edit = NewComponent<TEdit>(form.get());
    TLabel* label = NewComponent<TLabel>(form.get());
    TProgressBar* bar = NewComponent<TProgressBar>(form.get());
};

TEST(Repaint, AChildPaintsItselfAndTheFormOnlyWhenItsOwnAreaAsks)
{
    struct Case {
        const char* what;
        std::function<void(FormWithControls&)> act;
        bool formPaints;
    };
    const Case cases[] = {
        {"an edit repainted at once", [](FormWithControls& f) { f.edit->Repaint(); }, false},
        {"an edit given a text", [](FormWithControls& f) { f.edit->SetText("590 123456789"); }, false},
        {"a progress bar stepped", [](FormWithControls& f) { f.bar->SetPosition(40); }, false},
        {"a transparent label of fixed size given a caption", [](FormWithControls& f) { f.label->SetCaption("Do:"); }, false},
        {"the form invalidated", [](FormWithControls& f) { f.form->Invalidate(); }, true},
        {"the form repainted at once", [](FormWithControls& f) { f.form->Repaint(); }, true},
        {"a child hidden, the area under it in view", [](FormWithControls& f) { f.edit->Hide(); }, true},
        {"a child moved", [](FormWithControls& f) { f.edit->SetLeft(200); }, true},
        {"the form grown", [](FormWithControls& f) { f.form->SetWidth(450); }, true},
    };
    for (const Case& c : cases) {
        FormWithControls f;
        ASSERT_GE(f.form->paints, 1) << "shown once";
        // Showing the form has already painted it, so the count restarts here and holds only what
        // the change causes.
        f.form->paints = 0;
        c.act(f);
        // A paint asked for through Invalidate waits for messages; without this the count would
        // still be 0.
        QApplication::processEvents();
        EXPECT_EQ(f.form->paints > 0, c.formPaints) << c.what;
    }
}

TEST(Repaint, WhatTheFormPaintedStaysUnderARepaintedChild)
{
    FormWithControls f;
    f.label->SetCaption("Do:");
    f.edit->Repaint();
    QApplication::processEvents();
    const QImage shown = f.form->Widget()->grab().toImage();
    // Beside the label's text, the form's own red shows through it.
    EXPECT_EQ(QColor(shown.pixel(f.label->Left() + f.label->Width() - 1, f.label->Top())), QColor(Qt::red));
    // Outside every child, as the nearest, the edit, begins at (10, 10).
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::red));
}

} // namespace
