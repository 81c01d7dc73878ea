#pragma once

#include "RealisticFiles.h"

#include <QString>

#include <cstdint>

// Text that varies as a writer's does, so that packages and PDFs compress to the sizes of
// real documents rather than to a few repeated sentences.
inline QString prose(int bytes, uint32_t seed)
{
    static const char *const words[] = {
        "review", "region", "figures", "forecast", "plan", "quarter", "sales", "rose", "fell", "by", "a", "the",
        "of", "in", "and", "to", "with", "northern", "southern", "board", "notes", "costs", "centre", "budget",
        "margin", "growth", "customers", "orders", "delivery", "staff", "training", "risk", "audit", "agreed",
        "measures", "target", "year", "month", "report", "section", "handbook", "rules", "contract", "supplier",
        "invoice", "payment", "schedule", "project", "team", "office", "market", "price", "volume", "share"};
    const int count = int(sizeof words / sizeof *words);
    RealisticFiles::Noise noise(seed);
    QString text;
    while (text.size() < bytes) {
        text += QLatin1String(words[noise.next() % count]);
        text += noise.next() % 12 == 0 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    text.truncate(bytes);
    return text;
}
