#pragma once
// Frees a control and its parent (a panel or a form) in one of the orders a
// program may take, and checks that whatever is left stays whole. For the
// tables of every control class, here and in the report's folders.
#include "platform/ui/Control.h"

#include <functional>
#include <string>
#include <vector>

// How to make one class of control, set up as a program would use it.
struct ControlKind {
    std::string name;
    std::function<TControl*(TComponent* owner)> make;
};

template <class T>
ControlKind Kind(std::string name, std::function<void(T&)> setUp = {})
{
    return {std::move(name), [setUp](TComponent* owner) -> TControl* {
                T* control = NewComponent<T>(owner);
                control->SetBounds(4, 4, 120, 40);
                if (setUp)
                    setUp(*control);
                return control;
            }};
}

// The ways a control and its parent can go.
enum class FreeOrder {
    PanelFreedFirst,        // the panel goes, the child (owned by the form) stays
    PanelOwningItFreed,     // the panel goes and takes its owned child along
    NestedPanelsOuterFirst, // two panels around the child, freed from outside in
    FormFreedFirst,         // the form goes, the child (owned elsewhere) stays
    FormOwningItFreed,      // the form goes and takes its owned child along
    FreedBeforeItsPanel,
    FreedBeforeItsForm,
};
inline constexpr FreeOrder kEveryFreeOrder[] = {
    FreeOrder::PanelFreedFirst,     FreeOrder::PanelOwningItFreed, FreeOrder::NestedPanelsOuterFirst,
    FreeOrder::FormFreedFirst,      FreeOrder::FormOwningItFreed,  FreeOrder::FreedBeforeItsPanel,
    FreeOrder::FreedBeforeItsForm,
};
std::string FreeOrderName(FreeOrder order);

// Builds the scene on a shown form, frees in the order, checks the survivors
// (gtest expectations) and frees the rest.
void FreeInOrder(const ControlKind& kind, FreeOrder order);
