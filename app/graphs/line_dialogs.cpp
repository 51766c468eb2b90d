/*
 * Builds the Legend, Active Curves, Graph Caption and Save Attributes dialogs, and runs every
 * modal dialog through a replaceable runner. The first two dialogs edit caller-owned string lists
 * in place: TfrmLineNames writes its rows back on every close, and TfrmActiveLines rewrites its
 * states list on each toggle. TfrmGraphCaption only exposes its fields. TdlgFormat validates a
 * picture size and fills the caller's image with a blank picture of that size, or ends with
 * kAbort. convertForColors then turns a drawn picture into the chosen colour depth.
 */
#include "graphs/line_dialogs.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "graphs/graph_renderer.h"
#include "help/help_topics.h"
#include "kelda/results/curve_style.h"
#include "widgets/data_edit.h"
#include "widgets/prompter.h"

namespace kelda::graphs {

namespace {

const char* const kNoName = "The line must have a name!";

// A row's text takes the colour that curveColour gives its index, so with one row per curve the
// legend row matches its curve's colour.
QColor paletteColor(int index) {
    return curveColour(index);
}

QPushButton* plainButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Enter belongs to the name field: it must not close the dialog.
    button->setAutoDefault(false);
    return button;
}

// The "&OK" and "&Cancel" row at the foot of a line dialog, wired to accept
// and reject; returns the OK button.
QPushButton* addOkCancelRow(QDialog* dialog, QBoxLayout* layout) {
    auto* ok = plainButton(QStringLiteral("&OK"), dialog);
    auto* cancel = plainButton(QStringLiteral("&Cancel"), dialog);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

// A function-local static, so there is one runner for the program, created on first use and empty
// until setDialogRunner stores one.
DialogRunner& dialogRunner() {
    static DialogRunner runner;
    return runner;
}

} // namespace

int execDialog(QDialog& dialog) {
    // A non-empty runner replaces exec() entirely, and its return value is taken as the dialog's
    // result, for example QDialog::Accepted.
    if (dialogRunner()) return dialogRunner()(dialog);
    return dialog.exec();
}

DialogRunner setDialogRunner(DialogRunner runner) {
    // The moved-from runner is valid but unspecified, and the next line overwrites it at once.
    DialogRunner previous = std::move(dialogRunner());
    dialogRunner() = std::move(runner);
    return previous;
}

// ---------------------------------------------------------------- Legend

TfrmLineNames::TfrmLineNames(QStringList& names, QWidget* parent)
    : QDialog(parent), m_names(names), m_lbLines(new QListWidget(this)), m_edLine(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Legend"));
    help::SetHelpTopic(this, help::topic::kLineDialogs);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setMinimumSize(195, 167);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    auto* listLabel = new QLabel(QStringLiteral("Select line to modify:"), this);
    listLabel->setBuddy(m_lbLines);
    layout->addWidget(listLabel);
    layout->addWidget(m_lbLines, 1);
    auto* editLabel = new QLabel(QStringLiteral("Type new legend below:"), this);
    editLabel->setBuddy(m_edLine);
    layout->addWidget(editLabel);
    layout->addWidget(m_edLine);

    addOkCancelRow(this, layout);

    // Rows keep the list's order, so row i stands for name i. Selecting the first row means the
    // field starts filled.
    m_lbLines->addItems(m_names);
    for (int i = 0; i < m_lbLines->count(); ++i) m_lbLines->item(i)->setForeground(paletteColor(i));
    if (m_lbLines->count() > 0) m_lbLines->setCurrentRow(0);
    // Called by hand because setCurrentRow above ran before currentRowChanged was connected.
    showSelectedRow();
    connect(m_lbLines, &QListWidget::currentRowChanged, this, [this] { showSelectedRow(); });
    connect(m_lbLines, &QListWidget::itemDoubleClicked, this, [this] { showSelectedRow(); });
    // Enter commits through returnPressed. Losing focus commits through eventFilter, so both paths
    // end in acceptEdit.
    connect(m_edLine, &QLineEdit::returnPressed, this, [this] { acceptEdit(); });
    m_edLine->installEventFilter(this);
    resize(320, 300);
}

void TfrmLineNames::showSelectedRow() {
    const int row = m_lbLines->currentRow();
    QPalette palette = m_edLine->palette();
    // With no row selected, as in an empty list, the field still takes the first palette colour
    // and is cleared.
    palette.setColor(QPalette::Text, paletteColor(row < 0 ? 0 : row));
    m_edLine->setPalette(palette);
    m_edLine->setText(row < 0 ? QString() : m_lbLines->item(row)->text());
}

void TfrmLineNames::acceptEdit() {
    const int row = m_lbLines->currentRow();
    if (row < 0) return;
    // An empty entry is refused with a message and the row's current name is put back, so an empty
    // entry never replaces a name.
    if (m_edLine->text().isEmpty()) {
        kelda::app::prompter().information(this, QString::fromLatin1(kNoName));
        m_edLine->setText(m_lbLines->item(row)->text());
        return;
    }
    m_lbLines->item(row)->setText(m_edLine->text());
}

bool TfrmLineNames::eventFilter(QObject* watched, QEvent* event) {
    // Focus leaving the field, for example to the OK button, commits the typed name before the
    // click is handled. The event is still passed on.
    if (watched == m_edLine && event->type() == QEvent::FocusOut) acceptEdit();
    return QDialog::eventFilter(watched, event);
}

void TfrmLineNames::done(int result) {
    // Runs on every close, accepted or not, so the caller's list always ends up holding the rows'
    // texts; editLegend applies it only when the result is Accepted.
    m_names.clear();
    for (int i = 0; i < m_lbLines->count(); ++i) m_names << m_lbLines->item(i)->text();
    QDialog::done(result);
}

// ---------------------------------------------------------- Active Curves

TfrmActiveLines::TfrmActiveLines(const QStringList& names, QStringList& states, QWidget* parent)
    : QDialog(parent), m_names(names), m_states(states), m_lbLines(new QListWidget(this)),
      m_toggleSelected(plainButton(QStringLiteral("Activate/Desactivate Selected"), this)),
      m_activateAll(plainButton(QStringLiteral("Activate All"), this)),
      m_deactivateAll(plainButton(QStringLiteral("Desactivate All"), this)) {
    setWindowTitle(QStringLiteral("Active Curves"));
    help::SetHelpTopic(this, help::topic::kLineDialogs);
    setMinimumSize(190, 234);
    while (m_states.size() < m_names.size()) m_states << QString::fromLatin1(kYes);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(new QLabel(QStringLiteral("Select Curve to Active/Desactive"), this));
    auto* heads = new QHBoxLayout;
    heads->addWidget(new QLabel(QStringLiteral("Active :"), this));
    heads->addWidget(new QLabel(QStringLiteral("Curve"), this), 1);
    layout->addLayout(heads);
    // Extended selection lets the Activate/Desactivate Selected button act on several rows at
    // once.
    m_lbLines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The state column lines up only in a fixed-pitch font.
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_lbLines->setFont(fixed);
    layout->addWidget(m_lbLines, 1);
    layout->addSpacing(5);
    layout->addWidget(m_toggleSelected);
    auto* all = new QHBoxLayout;
    all->addWidget(m_activateAll);
    all->addStretch(1);
    all->addWidget(m_deactivateAll);
    layout->addLayout(all);
    // Here OK is the default button, so Enter accepts the dialog; this dialog has no text field
    // for Enter to serve.
    addOkCancelRow(this, layout)->setDefault(true);

    // One row per name. showRow reads m_states at the same index, which the padding in the
    // constructor provides for every name.
    for (int i = 0; i < m_names.size(); ++i) {
        m_lbLines->addItem(QString());
        showRow(i);
    }
    // NoUpdate makes row 0 current without selecting it. With nothing selected, the toggle button
    // flips nothing.
    if (m_lbLines->count() > 0) m_lbLines->setCurrentRow(0, QItemSelectionModel::NoUpdate);

    // The click before a double-click has already made the clicked row current, so the
    // double-clicked row is the one flipped.
    connect(m_lbLines, &QListWidget::itemDoubleClicked, this, [this] { flip(m_lbLines->currentRow()); });
    connect(m_toggleSelected, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> selected = m_lbLines->selectedItems();
        // With exactly one selected item the current row is flipped. With several, each selected
        // row is flipped once, and with none, nothing happens.
        if (selected.size() == 1) {
            flip(m_lbLines->currentRow());
            return;
        }
        for (QListWidgetItem* item : selected) flip(m_lbLines->row(item));
    });
    connect(m_activateAll, &QPushButton::clicked, this, [this] { setAll(kYes); });
    connect(m_deactivateAll, &QPushButton::clicked, this, [this] { setAll(kNo); });
    resize(380, 360);
}

void TfrmActiveLines::showRow(int row) {
    // Row text is the state marker, three spaces, then the name; for example kYes and "Curve 1"
    // give " yes :    Curve 1".
    m_lbLines->item(row)->setText(m_states.at(row) + QStringLiteral("   ") + m_names.at(row));
}

void TfrmActiveLines::flip(int row) {
    // Out-of-range rows, such as -1 when no row is current, are ignored.
    if (row < 0 || row >= m_states.size()) return;
    // Any state other than kYes flips to kYes, so an unexpected string becomes active.
    m_states[row] = QString::fromLatin1(m_states.at(row) == QLatin1String(kYes) ? kNo : kYes);
    showRow(row);
}

void TfrmActiveLines::setAll(const char* state) {
    for (int i = 0; i < m_states.size(); ++i) {
        m_states[i] = QString::fromLatin1(state);
        showRow(i);
    }
}

// ---------------------------------------------------------- Graph Caption

TfrmGraphCaption::TfrmGraphCaption(const QString& title, bool atTop, QWidget* parent)
    : QDialog(parent), m_edtCaption(new QLineEdit(title, this)),
      m_top(new QRadioButton(QStringLiteral("Top"), this)),
      m_bottom(new QRadioButton(QStringLiteral("Bottom"), this)) {
    setWindowTitle(QStringLiteral("Graph Caption"));
    help::SetHelpTopic(this, help::topic::kLineDialogs);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Graph Caption"), this));
    m_edtCaption->setMinimumWidth(320);
    layout->addWidget(m_edtCaption);
    auto* group = new QGroupBox(QStringLiteral("Caption Location"), this);
    auto* radios = new QHBoxLayout(group);
    radios->addWidget(m_top);
    radios->addWidget(m_bottom);
    radios->addStretch(1);
    layout->addWidget(group);
    (atTop ? m_top : m_bottom)->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Only OK accepts. The close button rejects, but editTitle reads title() and atTop() either
    // way.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmGraphCaption::title() const {
    return m_edtCaption->text();
}
bool TfrmGraphCaption::atTop() const {
    return m_top->isChecked();
}

// -------------------------------------------------------- Save Attributes

TdlgFormat::TdlgFormat(QImage& image, QWidget* parent) : QDialog(parent), m_image(image) {
    setWindowTitle(QStringLiteral("Save Attributes"));
    help::SetHelpTopic(this, help::topic::kPrinting);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    using kelda::data::DataEditDefinition;
    DataEditDefinition height{"&Height", "in", 1, false, 2.0};
    DataEditDefinition width{"&Width", "in", 1, false, 2.0};
    DataEditDefinition ppi{"&Pixels Per Inch", "", 1, true, 10.0, 2147483647.0};
    m_deHeight = new TDataEdit(this, height, '.');
    m_deWidth = new TDataEdit(this, width, '.');
    m_dePPI = new TDataEdit(this, ppi, '.');
    // A figure for a report: 6.5 x 4.5 in, the width of a letter page's
    // text, at 300 pixels per inch, as printers and journals ask.
    m_deHeight->setNumber(kDefaultHeightInches);
    m_deWidth->setNumber(kDefaultWidthInches);
    m_dePPI->setNumber(kDefaultPpi);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    int row = 0;
    // Each empty label is handed to its edit through setEditLabel. Its buddy link lets the label's
    // access key move focus to that edit.
    for (TDataEdit* edit : {m_deHeight, m_deWidth, m_dePPI}) {
        auto* label = new QLabel(this);
        label->setBuddy(edit);
        edit->setEditLabel(label);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    layout->addLayout(fields);

    auto* group = new QGroupBox(QStringLiteral("Colors"), this);
    auto* radios = new QVBoxLayout(group);
    const char* const captions[] = {"Black and White", "16 Colors", "256 Colors", "High Color (16 bit)",
                                    "True Color (24 bit)"};
    for (int i = 0; i < 5; ++i) {
        m_colorButtons[i] = new QRadioButton(QString::fromLatin1(captions[i]), group);
        radios->addWidget(m_colorButtons[i]);
    }
    // True Color is the default. Button index i is Colors value i, which setColors and colors()
    // both rely on.
    m_colorButtons[4]->setChecked(true);
    layout->addWidget(group);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // OK goes through acceptSize, which may end the dialog with kAbort instead of Accepted, or
    // leave it open.
    connect(m_ok, &QPushButton::clicked, this, [this] { acceptSize(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgFormat::setColors(Colors colors) {
    m_colorButtons[static_cast<int>(colors)]->setChecked(true);
}

TdlgFormat::Colors TdlgFormat::colors() const {
    // Returns the Colors of the first checked button, and TrueColor if none is checked.
    for (int i = 0; i < 5; ++i)
        if (m_colorButtons[i]->isChecked()) return static_cast<Colors>(i);
    return Colors::TrueColor;
}

void TdlgFormat::acceptSize() {
    // A field that fails its check stops the acceptance here, and the dialog stays open.
    for (TDataEdit* edit : {m_deHeight, m_deWidth, m_dePPI})
        if (!edit->check()) return;
    // With the defaults, 300 ppi by 6.5 x 4.5 in gives round(1950) x round(1350) pixels.
    const double ppi = std::round(m_dePPI->number());
    const double width = std::round(ppi * m_deWidth->number());
    const double height = std::round(ppi * m_deHeight->number());
    // A picture beyond a gigabyte, or beyond what an image can address, is
    // refused as memory that cannot be had, rather than tried.
    constexpr double kMaxPixels = 256.0 * 1024 * 1024;
    // The negated test also refuses NaN results. For example, 40 x 30 in at 300 ppi gives 12000 x
    // 9000, about 108 million pixels, and passes. A 100 in side at 400 ppi gives 40000 pixels and
    // is refused as over 32767.
    if (!(width >= 1 && height >= 1) || width > 32767 || height > 32767 || width * height > kMaxPixels) {
        done(kAbort);
        return;
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    // A null image means the allocation failed, and this is reported the same way as an over-large
    // size.
    if (image.isNull()) {
        done(kAbort);
        return;
    }
    // The results are stored only on success, so after kAbort, ppi(), widthInches() and
    // heightInches() keep their earlier values.
    m_ppi = static_cast<int>(ppi);
    m_widthInches = m_deWidth->number();
    m_heightInches = m_deHeight->number();
    // Dots per metre is ppi divided by 0.0254 m; for example, 300 ppi gives lround(11811.02) =
    // 11811.
    const int dotsPerMetre = static_cast<int>(std::lround(ppi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // The caller's image receives a blank picture of the chosen size and resolution.
    m_image = std::move(image);
    accept();
}

QImage TdlgFormat::convertForColors(const QImage& image, Colors colors) {
    switch (colors) {
    case Colors::BlackAndWhite:
        // MonoOnly with threshold dithering maps each pixel to black or white by a plain
        // threshold.
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    case Colors::Colors16: {
        // Sixteen colours: the ten of the curves, white, and the grays of the
        // grid, the marks and the soil column.
        QList<QRgb> table;
        for (unsigned rgb : kelda::results::kCurveColours)
            table << qRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        table << qRgb(255, 255, 255) << qRgb(0xDC, 0xDC, 0xDC) << qRgb(0xA0, 0xA0, 0xA0)
              << qRgb(0x80, 0x80, 0x80) << qRgb(0x55, 0x55, 0x55) << qRgb(0x1F, 0x5A, 0x96);
        // With an explicit colour table, every pixel of the result is an index into these entries.
        return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
    }
    case Colors::Colors256:
        // Without a table, convertToFormat builds the 8-bit palette itself.
        return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    case Colors::HighColor:
        return image.convertToFormat(QImage::Format_RGB16);
    case Colors::TrueColor:
        return image.convertToFormat(QImage::Format_RGB888);
    }
    // Reached only for a value outside the enum, in which case the image is returned unchanged.
    return image;
}

} // namespace kelda::graphs
