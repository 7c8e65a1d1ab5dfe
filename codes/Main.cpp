#include "Main.h"

#include "CodeArithmetic.h"
#include "CsvFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/SysUtils.h"
#include "printing/Drukuj.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>

TMainWin* MainWin = nullptr;

namespace {

// Set by a press of "Anuluj" during a run; seen at the run's next pause.
bool CancelRequested = false;

// The bound on a run's count (its codes less one) plus the list's row count,
// the header row included: an empty list takes a run of 100 001 codes.
constexpr std::int64_t kRowLimit = 100002;

bool IsBlank(char c) { return c == ' '; }

// Every position holds a digit, except the separator at a given position
// (none when npos).
bool HasEveryDigit(const std::string& text, std::size_t length, std::size_t separator)
{
    if (text.size() != length)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != separator && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

// A range text whose every digit position holds a digit.
bool IsWholeRange(const std::string& text, std::size_t length)
{
    return HasEveryDigit(text, length, 3);
}

} // namespace

TMainWin::TMainWin(TComponent* owner) : TForm(owner)
{
    Publish("FormCreate", &TMainWin::FormCreate);
    Publish("FormCloseQuery", &TMainWin::FormCloseQuery);
    Publish("TypKoduCBClick", &TMainWin::TypKoduCBClick);
    Publish("Code1Exit", &TMainWin::Code1Exit);
    Publish("BitBtn1Click", &TMainWin::BitBtn1Click);
    Publish("BitBtn2Click", &TMainWin::BitBtn2Click);
    Publish("BitBtn3Click", &TMainWin::BitBtn3Click);
    Publish("Code4Exit", &TMainWin::Code4Exit);
    Publish("BitBtn5Click", &TMainWin::BitBtn5Click);
    Publish("Code3aEnter", &TMainWin::Code3aEnter);
    Publish("Code4aEnter", &TMainWin::Code4aEnter);
    Publish("ListaKodowDrawCell", &TMainWin::ListaKodowDrawCell);
    Publish("ListaKodowKeyDown", &TMainWin::ListaKodowKeyDown);
    Publish("BitBtn4Click", &TMainWin::BitBtn4Click);
    Publish("BitBtn6Click", &TMainWin::BitBtn6Click);
    Publish("BitBtn7Click", &TMainWin::BitBtn7Click);

    ReadResource("MainWin");

    Find(TypKoduCB, "TypKoduCB");
    Find(Label2, "Label2");
    Find(Label3, "Label3");
    Find(BitBtn1, "BitBtn1");
    Find(BitBtn2, "BitBtn2");
    Find(BitBtn3, "BitBtn3");
    Find(SD1, "SD1");
    Find(Code1, "Code1");
    Find(Code2, "Code2");
    Find(ListaKodow, "ListaKodow");
    Find(PB1, "PB1");
    Find(Code3, "Code3");
    Find(Code4, "Code4");
    Find(Code3a, "Code3a");
    Find(Code4a, "Code4a");
    Find(Label1, "Label1");
    Find(BitBtn5, "BitBtn5");
    Find(BitBtn4, "BitBtn4");
    Find(BitBtn6, "BitBtn6");
    Find(BitBtn7, "BitBtn7");
}

int TMainWin::CodeLength() const
{
    const int index = TypKoduCB->ItemIndex();
    return CodeLengths[std::size_t(index >= 0 && index < 4 ? index : 1)];
}

void TMainWin::FormCreate(TObject*)
{
    // The help file lives beside the executable, wherever the program was started from.
    const std::string exe = Application->ExeName();
    const std::size_t slash = exe.find_last_of('/');
    Application->SetHelpFile(exe.substr(0, slash == std::string::npos ? 0 : slash + 1) + "QV.HLP");
}

void TMainWin::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = Application->MessageBox("Chcesz zakończyć pracę z programem ?", "Koniec ?",
                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void TMainWin::BitBtn6Click(TObject*)
{
    Close();
}

void TMainWin::BitBtn3Click(TObject*)
{
    // The print-options dialog; its result is not used.
    DrukujWin->ShowModal();
}

void TMainWin::BitBtn7Click(TObject*)
{
    Application->HelpContext(HelpContext());
}

// ---- range generation -----------------------------------------------------

void TMainWin::TypKoduCBClick(TObject*)
{
    const int length = CodeLength();
    const std::string mask = "999 " + std::string(std::size_t(length - 4), '9') + ";1;_";
    Code1->SetEditMask(mask);
    Code1->SetText("590");
    Code2->SetEditMask(Code1->EditMask());
    Code2->SetText("590");
}

void TMainWin::Code1Exit(TObject*)
{
    const std::size_t length = std::size_t(CodeLength());
    std::string s = Code1->Text();
    for (std::size_t i = std::min(length, s.size()); i-- > 0;) {
        if (i == 3)
            continue;
        if (!IsBlank(s[i]))
            break;
        s[i] = '0';
    }
    Code1->SetText(s);
    Code2->SetText(s);
}

void TMainWin::BitBtn1Click(TObject*)
{
    if (BitBtn1->Tag() == 1) {
        CancelRequested = true;
        return;
    }

    // Both ends must be whole codes: a blank at any digit position would
    // give entries holding a blank, with check digits computed from it.
    const std::size_t length = std::size_t(CodeLength());
    if (!IsWholeRange(Code1->Text(), length) || !IsWholeRange(Code2->Text(), length)) {
        Application->MessageBox("Musisz wprowadzić całe kody w zakresach!", "Błąd zakresów", MB_OK);
        SetActiveControl(IsWholeRange(Code1->Text(), length) ? static_cast<TControl*>(Code2) : Code1);
        return;
    }

    std::string from = Code1->Text();
    std::string to = Code2->Text();
    if (RangeTextGreater(from, to)) {
        if (Application->MessageBox("Zakres od ma większą wartość niż Zakres do !\nChcesz zamienić ich kolejność ?",
                                    "Błąd zakresów", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        Code1->SetText(to);
        Code2->SetText(from);
    }
    from = Code1->Text();
    to = Code2->Text();

    std::int32_t count = 0;
    try {
        count = CountCodesInRange(to, from);
        if (std::int64_t(count) + ListaKodow->RowCount() > kRowLimit)
            throw EConvertError("Za duża wartość");
    } catch (const EConvertError&) {
        Application->MessageBox("Ta wersja programu nie zezwala na jednorazowe wygenerowanie więcej niż 100 000 kodów.\n"
                                "Jeżeli uważasz, że należy to zmienić skontaktuj się z QMR w Harnowie.",
                                "Komunikat", MB_OK | MB_ICONINFORMATION);
        return;
    }

    if (Application->MessageBox("Liczba kodów do wygenerowania jest równa: " + std::to_string(std::int64_t(count) + 1) +
                                    "\nChcesz wygenerować ?",
                                "Ostrzeżenie", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    PB1->SetMax(count + 1);
    PB1->SetVisible(true);
    PB1->SetPosition(0);
    int start = ListaKodow->RowCount();
    if (ListaKodow->RowCount() == 2 && ListaKodow->Cells(0, 1).empty())
        start = 1;
    ListaKodow->SetRowCount(ListaKodow->RowCount() + count + 1 - (start == 1 ? 1 : 0));
    const std::string saved = from;
    BitBtn1->SetCaption("Anuluj");
    BitBtn1->SetTag(1);
    SetListActionsEnabled(false);
    int row = start;

    // The start field shows the next code at the pauses, once a frame's time
    // has passed since it was last painted (the first pause paints it): the
    // eye sees no more, and painting it for every code would cost more than
    // the whole run. At the end it shows the range start again.
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::milliseconds(16);
    auto painted = Clock::now() - kFrame;
    while (!CancelRequested && !RangeTextGreater(from, to)) {
        ListaKodow->SetCells(0, row, AppendCheckDigit(from));
        ++row;
        IncrementCode(from);
        const bool pause = row % 100 == 0;
        if (pause && Clock::now() - painted >= kFrame) {
            Code1->SetText(from);
            Code1->Repaint();
            painted = Clock::now();
        }
        PB1->StepBy(1);
        if (pause)
            Application->ProcessMessages();
    }

    PB1->SetVisible(false);
    ListaKodow->SetRowCount(row);
    Code1->SetText(saved);
    SetTag(1);
    // "Zapisz" and "Drukuj" among them: on from the first run's end.
    SetListActionsEnabled(true);
    BitBtn1->SetCaption("Generuj");
    BitBtn1->SetTag(0);
    CancelRequested = false;
    ListaKodow->SetRow(start);
}

void TMainWin::SetListActionsEnabled(bool enabled)
{
    for (TControl* control : std::initializer_list<TControl*>{TypKoduCB, BitBtn4, BitBtn2, BitBtn3, BitBtn5})
        control->SetEnabled(enabled);
}

// ---- codes for goods of variable quantity ---------------------------------

bool TMainWin::ShowVariableQuantityCheckDigits()
{
    const std::string head = Code3->Text();
    const std::string field = Code4->Text();
    // A field must be filled to its last position, with no blank inside:
    // a blank would give a check digit outside the weighting tables.
    const bool headFilled = HasEveryDigit(head, 7, 2);
    const bool fieldFilled = HasEveryDigit(field, 5, std::string::npos);
    if (!headFilled || !fieldFilled) {
        Application->MessageBox("Błędna długość kodu !", "Błędny kod", MB_OK);
        SetActiveControl(headFilled ? static_cast<TControl*>(Code4) : Code3);
        return false;
    }
    const std::string c = PriceCheckDigit(field);
    Code3a->SetText("  " + c);
    // P1 P2 I1, a space, I2 I3 I4, c, W1..W5: a range text of a 13-digit code.
    const std::string rangeText = head.substr(0, 2) + head.substr(3, 1) + " " + head.substr(4, 3) + c + field;
    Code4a->SetText(std::string("  ") + AppendCheckDigit(rangeText).back());
    return true;
}

void TMainWin::Code4Exit(TObject*)
{
    ShowVariableQuantityCheckDigits();
}

void TMainWin::BitBtn5Click(TObject*)
{
    if (!ShowVariableQuantityCheckDigits())
        return;
    if (!ListaKodow->Cells(0, ListaKodow->RowCount() - 1).empty())
        ListaKodow->SetRowCount(ListaKodow->RowCount() + 1);
    const int last = ListaKodow->RowCount() - 1;
    ListaKodow->SetCells(0, last, Code3->Text() + Code3a->Text() + Code4->Text() + Code4a->Text());
    ListaKodow->SetRow(last);
}

void TMainWin::Code3aEnter(TObject*)
{
    SetActiveControl(Code4);
}

void TMainWin::Code4aEnter(TObject*)
{
    SetActiveControl(BitBtn5);
}

// ---- the code list --------------------------------------------------------

void TMainWin::ListaKodowDrawCell(TObject* sender, int, int row, TRect rect, TGridDrawState state)
{
    auto* grid = static_cast<TStringGrid*>(sender);
    TCanvas& canvas = grid->Canvas();
    const int y = rect.Top + 2;
    if (row == 0) {
        canvas.Font().SetColor(clNavy);
        canvas.TextOut(rect.Left + 2, y, "Lista kodów");
        return;
    }
    const std::string entry = ListaKodow->Cells(0, row);
    const TColor base = (state & (gdSelected | gdFocused)) ? clWhite : clNavy;
    canvas.Font().SetColor(base);
    if (!IsVariableQuantityEntry(entry)) {
        const std::string body = entry.empty() ? std::string() : entry.substr(0, entry.size() - 1);
        canvas.TextRect(rect, rect.Left + 1, y, body);
        if (!entry.empty()) {
            canvas.Font().SetColor(clRed);
            canvas.TextOut(rect.Left + 1 + canvas.TextWidth(body), y, entry.substr(entry.size() - 1));
        }
    } else {
        // "PP IIII  cWWWWW  k" shows as "PP IIII c WWWWW k".
        const std::string e = entry + std::string(entry.size() < 18 ? 18 - entry.size() : 0, ' ');
        const std::string shown = e.substr(0, 8) + e.substr(9, 1) + " " + e.substr(10, 6) + e.substr(17, 1);
        const std::string runs[4] = {shown.substr(0, 8), shown.substr(8, 1), shown.substr(9, 7), shown.substr(16, 1)};
        canvas.TextRect(rect, rect.Left + 1, y, runs[0]);
        int x = rect.Left + 1 + canvas.TextWidth(runs[0]);
        canvas.Font().SetColor(clRed);
        canvas.TextOut(x, y, runs[1]);
        x = rect.Left + 1 + canvas.TextWidth(shown.substr(0, 9));
        canvas.Font().SetColor(base);
        canvas.TextOut(x, y, runs[2]);
        x = rect.Left + 1 + canvas.TextWidth(shown.substr(0, 16));
        canvas.Font().SetColor(clRed);
        canvas.TextOut(x, y, runs[3]);
    }
    if (state & gdFocused)
        canvas.DrawFocusRect(rect);
}

void TMainWin::ListaKodowKeyDown(TObject*, int& key, TShiftState)
{
    // The list stays in reach during a run, to be looked through, but its
    // rows are the run's until it ends.
    if (key != VK_DELETE || RunActive() != 0)
        return;
    if (Application->MessageBox("Chcesz usunąć zaznaczone kody z listy ?", "Usunięcie kodów",
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES)
        return;
    const TGridRect selection = ListaKodow->Selection();
    const int n = selection.Bottom - selection.Top + 1;
    const int rows = ListaKodow->RowCount();
    for (int i = selection.Bottom + 1; i < rows; ++i)
        ListaKodow->SetCells(0, i - n, ListaKodow->Cells(0, i));
    if (rows - n < 2) {
        ListaKodow->SetCells(0, 1, "");
        ListaKodow->SetRowCount(2);
    } else {
        ListaKodow->SetRowCount(rows - n);
    }
}

void TMainWin::BitBtn4Click(TObject* sender)
{
    if (ResultsUnsaved() != 0) {
        const int answer = Application->MessageBox("Poprzednie wyniki nie zostały zapisane.\nChcesz zapisać je teraz ?", "Zapis",
                                                   MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            BitBtn2Click(sender);
    }
    ListaKodow->SetRowCount(2);
    ListaKodow->SetCells(0, 1, "");
}

// ---- the CSV file ---------------------------------------------------------

void TMainWin::BitBtn2Click(TObject*)
{
    if (!SD1->Execute())
        return;
    bool saved = false;
    try {
        saved = SaveCodeListCsv(SD1->FileName(), ListaKodow->RowCount(),
                                [this](int row) -> const std::string& { return ListaKodow->Cells(0, row); });
    } catch (...) {
        saved = false;
    }
    if (!saved) {
        Application->MessageBox("Błąd zapisu pliku !", "Błąd", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetTag(0);
    Application->MessageBox("Plik zapisany poprawnie !", "Zapis", MB_OK | MB_ICONINFORMATION);
}
