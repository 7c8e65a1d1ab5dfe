#include "DataSet.h"

#include <QString>

TField* TDataSet::AddField(std::string name, std::string value)
{
    fields_.push_back(std::make_unique<TField>(std::move(name), std::move(value)));
    return fields_.back().get();
}

TField* TDataSet::FindField(std::string_view name) const
{
    // Field names may carry Polish letters: compare them as text, not bytes.
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    for (const auto& field : fields_)
        if (QString::fromStdString(field->FieldName()).compare(wanted, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}
