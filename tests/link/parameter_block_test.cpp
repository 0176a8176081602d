// The on-board synthesis parameter block, byte by byte.
#include "link/parameter_block.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes leading(const protocol::ParameterBlock& block, size_t count)
{
    return Bytes(block.begin(), block.begin() + static_cast<long>(count));
}

bool zeroFrom(const protocol::ParameterBlock& block, size_t from)
{
    for (size_t i = from; i < block.size(); ++i)
        if (block[i] != 0)
            return false;
    return true;
}

int32_t word(const protocol::ParameterBlock& block, size_t at)
{
    return static_cast<int16_t>(block[at] | (block[at + 1] << 8));
}

int32_t unsignedWord(const protocol::ParameterBlock& block, size_t at)
{
    return block[at] | (block[at + 1] << 8);
}

TEST(ParameterBlock, ClassicTypesCarryTheirFourWordsLowByteFirst)
{
    const protocol::ParameterBlock block = protocol::classicBlock({1000, 0, 24, 10362});
    EXPECT_EQ(leading(block, 8), (Bytes{0xE8, 0x03, 0x00, 0x00, 0x18, 0x00, 0x7A, 0x28}));
    EXPECT_TRUE(zeroFrom(block, 8));
    EXPECT_EQ(leading(protocol::classicBlock({-1, 0, 0, -32768}), 8),
              (Bytes{0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));

    // The block travels as packets 0 and 1; the second holds zeros only.
    const protocol::DataPacket first = protocol::parameterPacket(block, 0);
    const protocol::DataPacket second = protocol::parameterPacket(block, 1);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 12), (Bytes{0x3F, 0x4C, 0x50, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x18, 0x00, 0x7A, 0x28}));
    EXPECT_EQ(second[3], 1);
    EXPECT_EQ(Bytes(second.begin() + 4, second.begin() + 52), Bytes(48, 0x00));
    EXPECT_EQ(second.back(), 0xFF);
}

TEST(ParameterBlock, GraphicGainWordsFollowTheAttenuations)
{
    std::array<int16_t, 20> flat{};
    const protocol::ParameterBlock block = protocol::graphicBlock(flat);
    Bytes words;
    for (int b = 0; b < 20; ++b)
        words.insert(words.end(), {0xFF, 0x7F});
    EXPECT_EQ(leading(block, 40), words);
    EXPECT_TRUE(zeroFrom(block, 40));

    std::array<int16_t, 20> cut{};
    cut[0] = 40;
    cut[19] = 6;
    const protocol::ParameterBlock shaped = protocol::graphicBlock(cut);
    EXPECT_EQ(word(shaped, 0), 328);
    EXPECT_EQ(word(shaped, 38), 16422); // 32767 x 10^(-6/20)
}

protocol::ParametricSubstage substage(float center, float width, int16_t boost, int16_t in)
{
    return {center, width, boost, in};
}

// The substage record as the unit rebuilds it: A and D from their high words,
// B and C from high and low words.
struct Section {
    double b0, a1, a2;
    int32_t gain;
};

Section sectionOf(const protocol::ParameterBlock& block, size_t k)
{
    const size_t at = 2 + 14 * k;
    const int32_t d = word(block, at) * 32768;
    const int32_t b = word(block, at + 4) * 32768 + unsignedWord(block, at + 2);
    const int32_t c = word(block, at + 8) * 32768 + unsignedWord(block, at + 6);
    const int32_t a = word(block, at + 10) * 32768;
    // D is minus A; both travel as their high words only, so they agree to
    // one step of the high word.
    EXPECT_LE(std::abs(d + a), 32768) << "D travels as minus A";
    return {a / 1073741824.0, -c / 536870912.0, -b / 1073741824.0, word(block, at + 12)};
}

double magnitudeAt(const Section& s, double fraction)
{
    const std::complex<double> z = std::polar(1.0, -2.0 * 3.141592653589793 * fraction);
    return std::abs(s.b0 * (1.0 - z * z) / (1.0 + s.a1 * z + s.a2 * z * z));
}

TEST(ParameterBlock, ParametricSubstageIsABandPassPeakingAtItsCentre)
{
    const std::array<protocol::ParametricSubstage, 4> substages{
        substage(0.1f, 1.0f, 6, 1), substage(0.25f, 2.0f, -12, 1), substage(0.05f, 0.5f, 3, 0),
        substage(0.3f, 4.0f, 16, 1)};
    const protocol::ParameterBlock block = protocol::parametricBlock(192, substages);
    EXPECT_EQ(leading(block, 2), (Bytes{0xFF, 0x7F}));
    EXPECT_TRUE(zeroFrom(block, 58));
    for (size_t k = 0; k < 4; ++k) {
        const Section s = sectionOf(block, k);
        const double centre = substages[k].center;
        // Unity at the centre (to the precision of the 31-bit words, of which
        // A keeps only the top 16 bits), less on either side.
        EXPECT_NEAR(magnitudeAt(s, centre), 1.0, 2e-3) << "substage " << k;
        EXPECT_LT(magnitudeAt(s, centre * 0.5), 0.999) << "substage " << k;
        EXPECT_LT(magnitudeAt(s, std::min(0.49, centre * 1.5)), 0.999) << "substage " << k;
    }
    // G: the boost as a linear gain minus one, times 4096; 0 while switched out.
    EXPECT_EQ(sectionOf(block, 0).gain, 4077);
    EXPECT_EQ(sectionOf(block, 1).gain, -3067);
    EXPECT_EQ(sectionOf(block, 2).gain, 0);
    EXPECT_EQ(sectionOf(block, 3).gain, 21748);
}

TEST(ParameterBlock, ParametricSubstageRecordBytes)
{
    // A, B, C and D worked out from the tangent formulas with pi as 3.1415926535
    // and the centre and width as the single-precision values the settings hold.
    struct Case {
        const char* name;
        protocol::ParametricSubstage substage;
        Bytes record; // D high, B low, B high, C low, C high, A high, G
    };
    const Case cases[] = {
        {"centre 0.1, width 1.0, +6 dB", substage(0.1f, 1.0f, 6, 1),
         {0xED, 0xE2, 0x89, 0x5E, 0x25, 0xBA, 0x02, 0x3B, 0x08, 0x50, 0x12, 0x1D, 0xED, 0x0F}},
        {"centre 0.05, width 0.5, -12 dB", substage(0.05f, 0.5f, -12, 1),
         {0x31, 0xE1, 0xC5, 0x1C, 0x9D, 0xBD, 0x8B, 0x4D, 0x6F, 0x5C, 0xCE, 0x1E, 0x05, 0xF4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same record wherever the substage stands: from byte 2 + 14k.
        for (size_t k = 0; k < 4; ++k) {
            std::array<protocol::ParametricSubstage, 4> substages{};
            substages[k] = c.substage;
            const protocol::ParameterBlock block = protocol::parametricBlock(192, substages);
            const auto at = static_cast<long>(2 + 14 * k);
            EXPECT_EQ(Bytes(block.begin() + at, block.begin() + at + 14), c.record) << "substage " << k;
        }
    }
}

TEST(ParameterBlock, SwitchedOutSubstageKeepsItsCoefficients)
{
    const auto in = protocol::parametricBlock(150, {substage(0.2f, 1.5f, 10, 1), {}, {}, {}});
    const auto out = protocol::parametricBlock(150, {substage(0.2f, 1.5f, 10, 0), {}, {}, {}});
    EXPECT_EQ(Bytes(in.begin() + 2, in.begin() + 14), Bytes(out.begin() + 2, out.begin() + 14));
    EXPECT_NE(word(in, 14), 0);
    EXPECT_EQ(word(out, 14), 0);
}

TEST(ParameterBlock, ParametricInputLevelWord)
{
    struct Case {
        int16_t attenuation;
        int32_t level;
    };
    for (const Case c : {Case{192, 32767}, Case{72, 33}, Case{152, 3277}})
        EXPECT_EQ(word(protocol::parametricBlock(c.attenuation, {}), 0), c.level) << c.attenuation;
}

TEST(ParameterBlock, SubstageOfWidthZeroHasNoNumerator)
{
    const protocol::SubstageCoefficients c = protocol::substageCoefficients(substage(0.1f, 0.0f, 0, 1));
    EXPECT_EQ(c.a, 0);
    EXPECT_EQ(c.d, 0);
    // K = tan(pi/10): B = -2^30, C = -2^29 x 2(K^2 - 1) / (K^2 + 1).
    const double k2 = std::pow(std::tan(3.1415926535 * static_cast<double>(0.1f)), 2);
    EXPECT_EQ(c.b, -1073741824);
    EXPECT_EQ(c.c, static_cast<int32_t>(std::floor(-536870912.0 * 2 * (k2 - 1) / (k2 + 1) + 0.5)));
    EXPECT_EQ(c.g, 0);
}

TEST(ParameterBlock, CompressorExpanderWords)
{
    protocol::CompressorExpander c;
    c.maxFrequency = 16000;
    c.attack = 10;
    c.release = 500;
    c.limitThreshold = 0;
    c.compThreshold = -6;
    c.compRatio = 1.0f;
    c.expRatio = 1.0f;
    const protocol::ParameterBlock block = protocol::compressorExpanderBlock(c);
    // 2147483647 / (16 x 10) and / (16 x 500), rounded.
    EXPECT_EQ(leading(block, 8), (Bytes{0xCD, 0xCC, 0xCC, 0x00, 0x93, 0x18, 0x04, 0x00}));
    EXPECT_EQ(unsignedWord(block, 8), 3840);
    EXPECT_EQ(unsignedWord(block, 10), 0x8000); // a 1:1 ratio: 32768, beyond a signed word
    EXPECT_EQ(unsignedWord(block, 12), 3585);
    EXPECT_EQ(unsignedWord(block, 14), 16);
    EXPECT_TRUE(zeroFrom(block, 16));

    c.compRatio = 4.0f;
    c.expRatio = 2.5f;
    const protocol::ParameterBlock steeper = protocol::compressorExpanderBlock(c);
    EXPECT_EQ(unsignedWord(steeper, 10), 8192);
    EXPECT_EQ(unsignedWord(steeper, 14), 40);
}

TEST(ParameterBlock, ThresholdWordRoundsAfterAddingAHalf)
{
    struct Case {
        int16_t dB;
        int32_t word;
    };
    // 0 dB is 3840.5 after the half is added, and rounds to the even 3840;
    // -3 dB (3712.94) and -40 dB (2139.67) only reach 3713 and 2140 with it.
    for (const Case c : {Case{0, 3840}, Case{-6, 3585}, Case{-3, 3713}, Case{-40, 2140}}) {
        EXPECT_EQ(protocol::thresholdWord(c.dB), c.word) << c.dB << " dB";
        const protocol::ParameterBlock block = protocol::compressorExpanderBlock({16000, 10, 500, c.dB, c.dB, 1, 1});
        EXPECT_EQ(unsignedWord(block, 8), c.word) << c.dB << " dB limit";
        EXPECT_EQ(unsignedWord(block, 12), c.word) << c.dB << " dB compression";
    }
}

TEST(ParameterBlock, ValuesBeyondTheirWordGoToTheErrorTrap)
{
    protocol::CompressorExpander noAttack;
    noAttack.maxFrequency = 16000;
    noAttack.release = 50;
    EXPECT_THROW(protocol::compressorExpanderBlock(noAttack), core::OverflowError);
    std::array<int16_t, 20> boosted{};
    boosted[3] = -20; // a graphic gain above 0 dB does not fit the word
    EXPECT_THROW(protocol::graphicBlock(boosted), core::OverflowError);
}

TEST(SynthesizeCommand, ValueNamesSlotAndType)
{
    struct Case {
        int16_t slot, type;
        uint16_t value;
    };
    for (const Case c : {Case{1, 1, 0x0001}, Case{3, 2, 0x2002}, Case{10, 11, 0x9009}, Case{9, 9, 0x8009},
                         Case{9, 8, 0x8008}, Case{4, 10, 0x300A}})
        EXPECT_EQ(protocol::synthesizeCommandValue(c.slot, c.type), c.value) << c.slot << "/" << c.type;
}

} // namespace
