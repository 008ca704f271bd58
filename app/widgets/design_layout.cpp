// SPDX-License-Identifier: GPL-3.0-or-later
#include "design_layout.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kColumns = 10;
constexpr int kFirstNumber = 2;
constexpr int kNumbers = 5;

[[noreturn]] void failAt(int lineNumber, const char *what)
{
    throw std::runtime_error("Layout table line " + std::to_string(lineNumber) + ": " + what);
}

// Scales by the ratio of the references and rounds to the nearest pixel. For example, 30 in a
// 600-wide design parent that is now 800 wide gives lround(40.0) = 40, and 25 gives lround(33.33)
// = 33.
int proportional(int designValue, int designReference, int newReference)
{
    return int(std::lround(double(designValue) * newReference / designReference));
}

} // namespace

DesignLayout DesignLayout::parse(const QString &table)
{
    DesignLayout layout;
    // Line numbers in the messages count every line from 1, blank and comment lines included.
    // trimmed() also removes a trailing '\r' left by the split.
    const QStringList lines = table.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() != kColumns)
            failAt(i + 1, "expected 10 tab-separated columns");
        // Text that is not a whole number, such as "1.5" or "-", is refused, and so is any value
        // below 0.
        const auto number = [&](int column) {
            bool ok = false;
            const int value = cells[column].toInt(&ok);
            if (!ok || value < 0)
                failAt(i + 1, "expected a whole number");
            return value;
        };
        int numbers[kNumbers];
        for (int c = 0; c < kNumbers; ++c)
            numbers[c] = number(kFirstNumber + c);
        DesignItem item;
        item.name = cells[0];
        item.parent = cells[1];
        item.rect = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        item.pointSize = numbers[4];
        // The weight cell must be spelled exactly "bold" or "regular"; any other case or spelling
        // fails.
        if (cells[7] != QLatin1String("bold") && cells[7] != QLatin1String("regular"))
            failAt(i + 1, "expected \"bold\" or \"regular\"");
        item.bold = cells[7] == QLatin1String("bold");
        // "-" leaves the colour invalid, which means the system's colour. Any other cell must
        // start with '#' and parse to a valid colour.
        if (cells[8] != QLatin1String("-")) {
            item.colour = QColor::fromString(cells[8]);
            if (!cells[8].startsWith(QLatin1Char('#')) || !item.colour.isValid())
                failAt(i + 1, "expected a colour as #rrggbb or \"-\"");
        }
        item.itemHeight = number(9);
        // Refusing zero sizes also keeps every parent's design size from being 0, which
        // proportional() and scaledPointSize() divide by.
        if (item.rect.width() <= 0 || item.rect.height() <= 0)
            failAt(i + 1, "a control needs a width and a height");
        if (layout.find(item.name))
            failAt(i + 1, "control listed twice");
        // The first row is the panel and is not checked. Every later row must name a row above it,
        // so each parent's new size is already in newSizes when placementsFor() reaches its
        // children.
        if (!layout.m_items.isEmpty() && !layout.find(item.parent))
            failAt(i + 1, "parent must be listed before its children");
        layout.m_items.append(item);
    }
    if (layout.m_items.isEmpty())
        throw std::runtime_error("Layout table is empty");
    return layout;
}

DesignLayout DesignLayout::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("Cannot read the layout table " + path.toStdString());
    return parse(QString::fromUtf8(file.readAll()));
}

const DesignItem *DesignLayout::find(const QString &name) const
{
    const auto it = std::find_if(
        m_items.cbegin(), m_items.cend(), [&name](const DesignItem &item) { return item.name == name; });
    return it == m_items.cend() ? nullptr : &*it;
}

QList<Placement> DesignLayout::placementsFor(QSize panelSize) const
{
    QList<Placement> placements;
    if (m_items.isEmpty())
        return placements;
    // Example: a child at 10,20 sized 100x40 in a 400x300 panel, shown at 800x600, is placed at
    // 20,40 sized 200x80. Each coordinate is rounded on its own, so an edge can shift by a pixel.
    QHash<QString, QSize> newSizes { { m_items.first().name, panelSize } };
    for (qsizetype i = 1; i < m_items.size(); ++i) {
        const DesignItem &item = m_items[i];
        const QSize parentDesign = find(item.parent)->rect.size();
        const QSize parentNew = newSizes.value(item.parent);
        const QRect rect(proportional(item.rect.left(), parentDesign.width(), parentNew.width()),
            proportional(item.rect.top(), parentDesign.height(), parentNew.height()),
            proportional(item.rect.width(), parentDesign.width(), parentNew.width()),
            proportional(item.rect.height(), parentDesign.height(), parentNew.height()));
        newSizes.insert(item.name, rect.size());
        // A design value of 0 stays 0: no font, or not a list.
        placements.append({ item.name, rect,
            item.pointSize > 0 ? scaledPointSize(item.pointSize, item.rect.size(), rect.size()) : 0,
            item.itemHeight > 0 ? scaledItemHeight(item.itemHeight, item.rect.size(), rect.size()) : 0 });
    }
    return placements;
}

int scaledPointSize(int designPoints, QSize designSize, QSize newSize)
{
    // The smaller ratio keeps the text within both dimensions. For example, 10 points when 100x40
    // becomes 150x80: min(1.5, 2.0) = 1.5, floor(15) = 15.
    const double ratio = std::min(
        double(newSize.width()) / designSize.width(), double(newSize.height()) / designSize.height());
    // The small allowance keeps an exact ratio such as 1.5 from being cut
    // to the point below by floating-point noise.
    return std::max(1, int(std::floor(designPoints * ratio + 1e-9)));
}

int scaledItemHeight(int designHeight, QSize designSize, QSize newSize)
{
    // For example, an item height of 20 in a 40-high control now 30 high gives 15. The minimum of
    // 1 keeps rows from vanishing.
    return std::max(1, proportional(designHeight, designSize.height(), newSize.height()));
}

QFont designFont(int points, bool bold)
{
    QFont font(QStringLiteral("Courier New"), points, bold ? QFont::Bold : QFont::Normal);
    // If that family is missing, the hint lets Qt substitute a fixed-pitch font.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}
