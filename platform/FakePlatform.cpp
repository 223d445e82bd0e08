/*
 * Implements the fake's out-of-line members: each call records its arguments in a public list or
 * counter, then returns whatever answer a test has set. The constructor first seeds the regional
 * formats with the wanted values, so FixRegionalFormats finds nothing to write unless a test
 * changes them. It then installs the fake as every service through a ServicesScope that lives as
 * long as the object.
 */
#include "platform/FakePlatform.h"

#include <QDialog>

#include "platform/DateFormats.h"

FakePlatform::FakePlatform() {
    for (const WantedFormat& w : kWantedFormats) formatValues[int(w.item)] = QString::fromUtf16(w.value);
    // The same object fills all nine Services slots, each converted to the interface of its slot.
    scope_ = std::make_unique<ServicesScope>(Services{this, this, this, this, this, this, this, this, this});
}

FakePlatform::~FakePlatform() = default;

int FakePlatform::ShowModal(QDialog& window) {
    modalShown << window.objectName();
    if (onModal) return onModal(window);
    window.show();
    return QDialog::Rejected;
}

bool FakePlatform::PrintLines(const QStringList& lines, const PageSettings& page, const QString& title) {
    printed.push_back({lines, page, title});
    return printResult;
}

bool FakePlatform::PageSetup(PageSettings& page, const QStringList& lines, const QString& title, QWidget*) {
    ++pageSetups;
    pageSetupJobs.push_back({lines, page, title});
    // Without a scripted answer the call acts as a cancel and leaves `page` untouched.
    if (!pageSetupAnswer) return false;
    page = *pageSetupAnswer;
    return true;
}

std::optional<QString> FakePlatform::GetSaveFileName(QWidget*, const QString& title, const QString& filter,
                                                     const QString& suggested) {
    saveRequests.push_back({title, filter, suggested});
    return nextSaveName;
}

std::optional<QString> FakePlatform::GetOpenFileName(QWidget*, const QString&, const QString&) {
    ++openRequests;
    return nextOpenName;
}

std::optional<QString> FakePlatform::Read(FormatItem item) {
    // With failReads set, every item reads as unreadable.
    if (failReads) return std::nullopt;
    return formatValues.value(int(item));
}

bool FakePlatform::Write(FormatItem item, const QString& value) {
    if (failWrites) return false;
    formatWrites.append({item, value});
    formatValues[int(item)] = value;
    return true;
}
