#include "Drukuj.h"

#include "raport1.h"

TDrukujWin* DrukujWin = nullptr;

TDrukujWin::TDrukujWin(TComponent* owner) : TForm(owner)
{
    Publish("BitBtn1Click", &TDrukujWin::BitBtn1Click);

    ReadResource("DrukujWin");

    Find(BitBtn1, "BitBtn1");
    Find(BitBtn2, "BitBtn2");
    Find(PostGR, "PostGR");
}

void TDrukujWin::BitBtn1Click(TObject*)
{
    // The symbols print only when enabled; the detail band is a row of text
    // (24 screen pixels) or a row with room for the symbols (64).
    QRWin->EanBC1->SetEnabled(PostGR->Checked());
    QRWin->EanBC2->SetEnabled(PostGR->Checked());
    QRWin->DB1->SetHeight(24);
    if (PostGR->Checked())
        QRWin->DB1->SetHeight(64);
    // Returns once the preview window has closed; while the report is being
    // built the pack refuses a further preview and returns at once.
    QRWin->RaportQR->Preview();
}
