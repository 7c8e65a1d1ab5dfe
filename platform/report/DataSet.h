#pragma once
#include "platform/ui/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One field of a data set's current record.
class TField {
public:
    explicit TField(std::string name, std::string value = {}) : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& FieldName() const { return name_; }
    // The value as text (UTF-8).
    const std::string& AsString() const { return value_; }
    void SetAsString(std::string value) { value_ = std::move(value); }

private:
    std::string name_;
    std::string value_;
};

// A data set held in memory: the fields of one current record.
class TDataSet : public TComponent {
public:
    explicit TDataSet(TComponent* owner) : TComponent(owner) {}

    // Adds a field and returns it (the data set owns it).
    TField* AddField(std::string name, std::string value = {});
    int FieldCount() const { return int(fields_.size()); }
    TField* Fields(int index) const { return fields_.at(std::size_t(index)).get(); }
    // The field of that name, letters compared without regard to case, or none.
    TField* FindField(std::string_view name) const;

    // Expires when the data set is destroyed: for those that refer to it
    // without owning it.
    std::weak_ptr<const void> Lifetime() const { return lifetime_; }

private:
    std::vector<std::unique_ptr<TField>> fields_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
};
