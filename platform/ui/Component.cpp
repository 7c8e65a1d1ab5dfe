/*
 * Implements ownership and lookup by name for components; owned_ keeps the order of insertion, so
 * its back is the newest.
 */
#include "Component.h"

#include <algorithm>

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!owned_.empty()) {
        // Taken out of the list before it is destroyed, so that code run by its destructor no
        // longer finds it here.
        std::unique_ptr<TComponent> last = std::move(owned_.back());
        owned_.pop_back();
        last.reset();
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    for (const auto& c : owned_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

TComponent* TComponent::InsertComponent(std::unique_ptr<TComponent> component)
{
    owned_.push_back(std::move(component));
    return owned_.back().get();
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* component)
{
    // Compares addresses only; a component not owned here gives nullptr.
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& c) { return c.get() == component; });
    if (it == owned_.end())
        return nullptr;
    std::unique_ptr<TComponent> taken = std::move(*it);
    owned_.erase(it);
    return taken;
}

void TComponent::FreeComponent(TComponent* component)
{
    RemoveComponent(component).reset();
}

// The first handler published under a name wins. The pointer holds until another is published.
const std::any* TComponent::FindMethod(std::string_view name) const
{
    for (const auto& [n, h] : methods_)
        if (n == name)
            return &h;
    return nullptr;
}
