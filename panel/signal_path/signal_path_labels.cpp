/*
 * Turns stored limiter and AGC settings into option indexes and captions. Each caption function
 * first passes the stored value through its option function and then indexes the matching caption
 * list, so the index it uses is always within that list. The caption lists are built afresh on
 * every call.
 */
#include "signal_path/signal_path_labels.h"

namespace {

// A stored value from 1 to last is kept, and anything else becomes option 0. With last 3: 2 stays
// 2, 4 becomes 0 and -1 becomes 0.
int16_t optionOrFirst(int16_t stored, int16_t last)
{
    return stored >= 1 && stored <= last ? stored : int16_t{0};
}

} // namespace

QStringList limiterThresholdCaptions()
{
    return {QStringLiteral("-6dB"), QStringLiteral("-9dB"), QStringLiteral("-12dB"), QStringLiteral("-15dB")};
}

QStringList limiterReleaseCaptions()
{
    return {QStringLiteral("0.125 seconds"), QStringLiteral("0.250 seconds"), QStringLiteral("0.500 seconds"),
            QStringLiteral("1.0 seconds")};
}

QStringList agcMaxGainCaptions()
{
    return {QStringLiteral("5dB"),  QStringLiteral("10dB"), QStringLiteral("15dB"), QStringLiteral("20dB"),
            QStringLiteral("25dB"), QStringLiteral("30dB"), QStringLiteral("35dB")};
}

QStringList agcReleaseCaptions()
{
    return {QStringLiteral("400 milliseconds"), QStringLiteral("200 milliseconds"), QStringLiteral("100 milliseconds"),
            QStringLiteral("50 milliseconds")};
}

QStringList linkCaptions()
{
    return {QStringLiteral("Independent"), QStringLiteral("Linked")};
}

int16_t limiterThresholdOption(int16_t stored)
{
    return optionOrFirst(stored, 3);
}

int16_t limiterReleaseOption(int16_t stored)
{
    return optionOrFirst(stored, 3);
}

int16_t agcMaxGainOption(int16_t stored)
{
    // The seven maximum-gain captions give a last index of 6, so 6 is "35dB" and 7 falls back to
    // "5dB".
    return optionOrFirst(stored, 6);
}

int16_t agcReleaseOption(int16_t stored)
{
    return optionOrFirst(stored, 3);
}

int16_t linkOption(int16_t stored)
{
    // Any value other than 0, such as -1 or 2, means Linked, so the index is always 0 or 1 for the
    // two link captions.
    return stored != 0 ? int16_t{1} : int16_t{0};
}

QString limiterThresholdCaption(int16_t limiterThresholdIndex)
{
    // The threshold option is 0..3 and the list has four captions, so at() never runs past its
    // end.
    return limiterThresholdCaptions().at(limiterThresholdOption(limiterThresholdIndex));
}

QString limiterReleaseCaption(int16_t limiterReleaseIndex)
{
    return limiterReleaseCaptions().at(limiterReleaseOption(limiterReleaseIndex));
}

QString limiterLinkCaption(int16_t limiterLink)
{
    return linkCaptions().at(linkOption(limiterLink));
}

QString agcMaxGainCaption(int16_t agcMaxGainIndex)
{
    return agcMaxGainCaptions().at(agcMaxGainOption(agcMaxGainIndex));
}

QString agcReleaseCaption(int16_t agcReleaseIndex)
{
    return agcReleaseCaptions().at(agcReleaseOption(agcReleaseIndex));
}

QString agcLinkCaption(int16_t agcLink)
{
    return linkCaptions().at(linkOption(agcLink));
}
