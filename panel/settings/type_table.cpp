#include "settings/type_table.h"

namespace {

// A row's place is its type's code, so a code finds its row by index.
template <class Rows>
constexpr bool rowsInCodeOrder(const Rows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].type) != i)
            return false;
    }
    return true;
}
static_assert(rowsInCodeOrder(kFilterTypes));
static_assert(rowsInCodeOrder(kEqualizerTypes));

// A type is built one way: the unit synthesizes it, the PC designs it, or (the
// adaptive filters) neither.
template <class Rows>
constexpr bool builtOneWay(const Rows& rows)
{
    for (const auto& row : rows) {
        if (row.pcDesigned && row.onBoardCode != slottype::kNone)
            return false;
    }
    return true;
}
static_assert(builtOneWay(kFilterTypes));
static_assert(builtOneWay(kEqualizerTypes));

template <class Rows>
QStringList namesOf(const Rows& rows)
{
    QStringList names;
    for (const auto& row : rows)
        names << QString::fromLatin1(row.name);
    return names;
}

} // namespace

QStringList filterTypeNameList()
{
    return namesOf(kFilterTypes);
}

QStringList equalizerTypeNameList()
{
    return namesOf(kEqualizerTypes);
}

const char* filterWindowName(int16_t filterType)
{
    return filterTypeRow(filterTypeOf(filterType).value_or(FilterType::TwoChannelAdaptive)).windowName;
}

const char* equalizerWindowName(int16_t equalizerType)
{
    return equalizerTypeRow(equalizerTypeOf(equalizerType).value_or(EqualizerType::CompressorExpander)).windowName;
}
