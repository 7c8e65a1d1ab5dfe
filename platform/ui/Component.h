#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Object.h"

// A named part of a form or of the application. A component owns the
// components created with it as owner and destroys them, newest first,
// before itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int ComponentCount() const { return int(owned_.size()); }
    TComponent* Components(int index) const { return owned_[std::size_t(index)].get(); }
    TComponent* FindComponent(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const { return dynamic_cast<T*>(FindComponent(name)); }

    // Takes over an owned component; returns it.
    TComponent* InsertComponent(std::unique_ptr<TComponent> component);
    // Destroys an owned component now.
    void FreeComponent(TComponent* component);
    // Hands an owned component back to the caller.
    std::unique_ptr<TComponent> RemoveComponent(TComponent* component);

    // Called once the component's properties have been read from a form resource.
    virtual void Loaded() {}

    // Handlers a form offers to the events named in its resource.
    void PublishMethod(std::string name, std::any handler);
    const std::any* FindMethod(std::string_view name) const;

protected:
    void DestroyComponents();

private:
    TComponent* owner_;
    std::string name_;
    int tag_ = 0;
    std::vector<std::unique_ptr<TComponent>> owned_;
    std::vector<std::pair<std::string, std::any>> methods_;
};

// Creates a component owned by owner (which must be given) and returns it.
template <class T, class... Args>
T* NewComponent(TComponent* owner, Args&&... args)
{
    auto component = std::make_unique<T>(owner, std::forward<Args>(args)...);
    T* raw = component.get();
    owner->InsertComponent(std::move(component));
    return raw;
}

using TNotifyEvent = std::function<void(TObject* sender)>;
