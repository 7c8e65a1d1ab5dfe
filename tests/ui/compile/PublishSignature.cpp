// Compiled, not run: a form publishing its handlers. Built as it stands it
// compiles; with WRONG_SIGNATURE one handler takes its answer by value, as no
// event passes it, and the form must not compile.
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"

class TSnippetForm : public TForm {
public:
    explicit TSnippetForm(TComponent* owner) : TForm(owner)
    {
        Publish("FormCreate", &TSnippetForm::FormCreate);
        Publish("FormCloseQuery", &TSnippetForm::FormCloseQuery);
        Publish("GridDrawCell", &TSnippetForm::GridDrawCell);
    }

    void FormCreate(TObject*) {}
#ifdef WRONG_SIGNATURE
    void FormCloseQuery(TObject*, bool) {}
#else
    void FormCloseQuery(TObject*, bool& canClose) { canClose = true; }
#endif
    void GridDrawCell(TObject*, int, int, TRect, TGridDrawState) {}
};

int main()
{
    return 0;
}
