#pragma once
// The main window: the code length, the range, the code list, the codes for
// goods of variable quantity, and the buttons that generate, save and print.
#include "platform/ui/ExtDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

#include <string>

class TMainWin : public TForm {
public:
    explicit TMainWin(TComponent* owner);

    // Components, as the form resource creates them.
    TRadioGroup* TypKoduCB = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TSaveDialog* SD1 = nullptr;
    TMaskEdit* Code1 = nullptr;
    TMaskEdit* Code2 = nullptr;
    TStringGrid* ListaKodow = nullptr;
    TProgressBar* PB1 = nullptr;
    TMaskEdit* Code3 = nullptr;
    TMaskEdit* Code4 = nullptr;
    TEdit* Code3a = nullptr;
    TEdit* Code4a = nullptr;
    TLabel* Label1 = nullptr;
    TBitBtn* BitBtn5 = nullptr;
    TBitBtn* BitBtn4 = nullptr;
    TBitBtn* BitBtn6 = nullptr;
    TBitBtn* BitBtn7 = nullptr;

    // Handlers.
    void FormCreate(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void TypKoduCBClick(TObject* sender);
    void Code1Exit(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);
    void BitBtn3Click(TObject* sender);
    void Code4Exit(TObject* sender);
    void BitBtn5Click(TObject* sender);
    void Code3aEnter(TObject* sender);
    void Code4aEnter(TObject* sender);
    void ListaKodowDrawCell(TObject* sender, int col, int row, TRect rect, TGridDrawState state);
    void ListaKodowKeyDown(TObject* sender, int& key, TShiftState shift);
    void BitBtn4Click(TObject* sender);
    void BitBtn6Click(TObject* sender);
    void BitBtn7Click(TObject* sender);

    // The window's Tag: results of a generation run not saved yet.
    int ResultsUnsaved() const { return Tag(); }
    // The Tag of "Generuj": a generation run is active.
    int RunActive() const { return BitBtn1->Tag(); }

private:
    int CodeLength() const;
    // The actions that change or read the list, and the length choice: they
    // wait while a run writes the list, and work again when it ends.
    void SetListActionsEnabled(bool enabled);
    // Tests Code3 and Code4 and shows both check digits; false (after the
    // message) when a field is not filled.
    bool ShowVariableQuantityCheckDigits();
};

extern TMainWin* MainWin;
