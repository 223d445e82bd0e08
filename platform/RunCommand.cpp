#include "platform/RunCommand.h"

#include <new>

#include "platform/Platform.h"
#include "store/Errors.h"
#include "text/Convert.h"

QString ErrorReportText(const std::exception& error) {
    const QString detail = QString::fromUtf8(error.what());
    // A text that is no number already names it in Chinese.
    if (dynamic_cast<const ConversionError*>(&error)) return detail;
    QString what;
    if (dynamic_cast<const QueryError*>(&error))
        what = QStringLiteral("无法读取资料库，这项查询没有完成。");
    else if (dynamic_cast<const std::bad_alloc*>(&error))
        what = QStringLiteral("内存不足，这项操作没有完成。");
    else
        what = QStringLiteral("程序出错，这项操作没有完成。");
    return what + QStringLiteral("\n详细信息：") + detail;
}

void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const AbortCommand&) {
        // A lookup that could not run: the command ends without a word.
    } catch (const std::exception& e) {
        Sys().messages->ShowError(ErrorReportText(e));
    } catch (...) {
        Sys().messages->ShowError(QStringLiteral("程序出错，这项操作没有完成。"));
    }
}
