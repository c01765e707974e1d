/*
 * Builds the Text Font dialog once: the face list, point size, style boxes, colour button and
 * rotation box. Execute() loads a field font into these widgets, places the dialog with
 * textFontDialogPlace inside the screen's free area, runs it modally and, on OK, builds the result
 * through chosen(). Colour and rotation are held in color_ and rotation_ rather than in widgets.
 * Sizes are shown in points and stored as 96-dpi pixels.
 */
#include "edit/ui/TextFontDlg.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <cmath>

namespace sk {

namespace {

template <typename W> W* named(W* widget, const QString& name)
{
    widget->setAccessibleName(name);
    widget->setObjectName(name);
    return widget;
}

} // namespace

TTextFontDlg::TTextFontDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Text Font"));
    // Default colour chooser, which the caller may replace. Rgb keeps red in the low byte, green
    // in bits 8–15 and blue in bits 16–23, so 0x0000FF is pure red; cancelling the system dialog
    // gives no colour.
    chooseColor = [this](Rgb current) -> std::optional<Rgb> {
        const QColor c = QColorDialog::getColor(
            QColor(int(current & 0xFF), int((current >> 8) & 0xFF), int((current >> 16) & 0xFF)), this);
        if (!c.isValid())
            return std::nullopt;
        return Rgb(c.red()) | (Rgb(c.green()) << 8) | (Rgb(c.blue()) << 16);
    };
    auto* grid = new QGridLayout(this);
    faces_ = named(new QListWidget, QStringLiteral("Font"));
    // Only the system families that listedFaces keeps are offered, each converted to CP1252.
    std::vector<std::string> all;
    for (const QString& family : QFontDatabase::families())
        all.push_back(toCp1252(family));
    for (const std::string& face : listedFaces(all))
        faces_->addItem(fromCp1252(face));
    grid->addWidget(new QLabel(QStringLiteral("Font")), 0, 0);
    grid->addWidget(faces_, 1, 0, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size")), 0, 1);
    size_ = named(new QSpinBox, QStringLiteral("Size"));
    size_->setRange(1, 999);
    grid->addWidget(size_, 1, 1);
    bold_ = named(new QCheckBox(QStringLiteral("Bold")), QStringLiteral("Bold"));
    italic_ = named(new QCheckBox(QStringLiteral("Italic")), QStringLiteral("Italic"));
    underline_ = named(new QCheckBox(QStringLiteral("Underline")), QStringLiteral("Underline"));
    strikeOut_ = named(new QCheckBox(QStringLiteral("Strikeout")), QStringLiteral("Strikeout"));
    grid->addWidget(bold_, 2, 1);
    grid->addWidget(italic_, 3, 1);
    grid->addWidget(underline_, 4, 1);
    grid->addWidget(strikeOut_, 5, 1);
    auto* color = named(new QPushButton(QStringLiteral("Color")), QStringLiteral("Color"));
    // The mask keeps the low 24 bits, the three colour bytes.
    connect(color, &QPushButton::clicked, this, [this] {
        if (chooseColor)
            if (const std::optional<Rgb> c = chooseColor(color_))
                color_ = *c & 0xFFFFFF;
    });
    grid->addWidget(color, 6, 1);

    auto* rotation = named(new QGroupBox(QStringLiteral("Rotation")), QStringLiteral("Rotation group"));
    auto* row = new QHBoxLayout(rotation);
    rotationBox_ = named(new QLineEdit, QStringLiteral("Rotation"));
    rotationBox_->setMaxLength(int(kRotationBoxLength));
    // rotation_ follows every change of the box, including load()'s own setText; rotationFromText
    // is given the current rotation along with the text.
    connect(rotationBox_, &QLineEdit::textChanged, this,
        [this](const QString& t) { rotation_ = rotationFromText(t.toStdString(), rotation_); });
    row->addWidget(rotationBox_);
    row->addWidget(new QLabel(QStringLiteral("Degrees")));
    grid->addWidget(rotation, 7, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* ok = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("OK"));
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 8, 0, 1, 2);
}

void TTextFontDlg::load(const FieldFont& font)
{
    // A face that is not in the list leaves no current item; chosen() then gives an empty name,
    // and Execute() replaces it with the original name.
    const QList<QListWidgetItem*> match = faces_->findItems(fromCp1252(font.name), Qt::MatchExactly);
    faces_->setCurrentItem(match.isEmpty() ? nullptr : match.front());
    // Pixels to points: a 16-pixel height shows as 12, never below the spin box's minimum of 1.
    size_->setValue(std::max(1, int(std::lround(font.height * 72.0 / 96.0))));
    bold_->setChecked(font.style & StyleBold);
    italic_->setChecked(font.style & StyleItalic);
    underline_->setChecked(font.style & StyleUnderline);
    strikeOut_->setChecked(font.style & StyleStrikeOut);
    color_ = font.color;
    rotation_ = font.rotation;
    rotationBox_->setText(QString::number(font.rotation));
}

// Bold maps to weight 700 and plain to 400; points go back to pixels, so 12 becomes 16.
FieldFont TTextFontDlg::chosen() const
{
    TextFontChoice c;
    c.name = faces_->currentItem() ? toCp1252(faces_->currentItem()->text()) : std::string();
    c.height = int(std::lround(size_->value() * 96.0 / 72.0));
    c.weight = bold_->isChecked() ? 700 : 400;
    c.italic = italic_->isChecked();
    c.underline = underline_->isChecked();
    c.strikeOut = strikeOut_->isChecked();
    c.color = color_;
    c.rotation = rotation_;
    return fontFromChoice(c);
}

std::optional<FieldFont> TTextFontDlg::Execute(const FieldFont& font)
{
    load(font);
    // adjustSize() comes first so that the width and height used for placement are the dialog's
    // current size.
    adjustSize();
    if (const QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        const DialogPlace place = textFontDialogPlace(free.width(), free.height(), width(), height());
        move(free.x() + place.x, free.y() + place.y);
    }
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    FieldFont out = chosen();
    if (out.name.empty())
        out.name = font.name;
    return out;
}

} // namespace sk
