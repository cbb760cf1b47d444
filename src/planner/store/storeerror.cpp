#include "planner/store/storeerror.h"

#include <QSqlError>

namespace StoreError {

QString text(const QSqlError &error)
{
    // SQLite's primary result code is the low byte of its extended code.
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known) & 0xFF;
    if (known) {
        switch (code) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return QStringLiteral("数据文件正被其他程序使用，请稍后再试。");
        case 8: // SQLITE_READONLY
        case 3: // SQLITE_PERM
            return QStringLiteral("数据文件只能读取，无法写入。");
        case 13: // SQLITE_FULL
            return QStringLiteral("磁盘已满，无法写入数据文件。");
        case 10: // SQLITE_IOERR
            return QStringLiteral("读写数据文件时出错。");
        case 11: // SQLITE_CORRUPT
        case 26: // SQLITE_NOTADB
            return QStringLiteral("数据文件已损坏。");
        case 14: // SQLITE_CANTOPEN
            return QStringLiteral("无法打开数据文件。");
        case 19: // SQLITE_CONSTRAINT
            return QStringLiteral("这项修改与数据文件中已有的数据冲突。");
        default:
            break;
        }
    }
    return known ? QStringLiteral("数据文件操作失败（错误代码 %1）。").arg(code)
                 : QStringLiteral("数据文件操作失败。");
}

} // namespace StoreError
