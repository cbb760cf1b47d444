#pragma once

#include <QString>

/// The record counter line of a table page.
class RecordCounter
{
public:
    /// "记录总数: 12条，当前记录: 第3条", or "记录总数: 12条，当前记录: 新记录" while a row is added
    /// (the record number is then beyond the count).
    static QString text(int count, int recordNumber);
    /// The line before its first update; note the full-width colon before 第.
    static QString designedText();
};
