/*
 * Pins the exact output of the Base64, MD5, AES and RC4 helpers, so that texts already stored or
 * exchanged stay readable. Bad input is answered in different ways: Base64 decoding throws, while
 * the AES helpers return an empty text and log one error line, which the test takes.
 */
#include "framework/extensions/EncryptTool.h"

#include "support/RuntimeTest.h"

namespace KavriFramework {
namespace {

using namespace EncryptTool;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using Encodings = Kiln::Testing::RuntimeTest;

TEST_F(Encodings, Base64ReadsBothAlphabetsSkipsWhiteSpaceAndRefusesTheRest) {
    // The bits 11111011 11111111 fall into the groups 62, 63 and 60, which are +, / and 8. The
    // second form swaps the first two characters for - and _ and drops the padding.
    EXPECT_EQ(GetBase64Encode("\xFB\xFF"), "+/8=");
    EXPECT_EQ(GetBase64Encode("\xFB\xFF", true), "-_8");
    for (const char* text : {"+/8=", "-_8", " -_\n8\r\n", "+/8=\r\n"})
        EXPECT_EQ(GetBase64DecodeByteArray(text), "\xFB\xFF") << text;
    // The middle byte is FF, which cannot occur in UTF-8, so the decoded text has the replacement
    // character there.
    EXPECT_EQ(GetBase64Decode("Yf9i"), "a\uFFFDb");
    // Refused are a lone character left over after a group of four, padding before data, a foreign
    // character, padding alone, and data after the padding.
    for (const char* text : {"abcde", "a=bc", "ab*d", "====", "YQ==YQ=="})
        EXPECT_THROW(GetBase64Decode(text), std::invalid_argument) << text;
}

TEST_F(Encodings, TheShortDigestDropsLeadingZerosAndHashesEachForeignUnitAsAQuestionMark) {
    // The zero goes from each byte, not just from the front: the second byte, 01, is written as 1,
    // which leaves 31 digits of the 32.
    EXPECT_EQ(GetMd5("abc"), "90150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(GetMd5Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The ideograph is one UTF-16 unit and the emoji is two, which makes three question marks.
    EXPECT_EQ(GetMd5("a中😀"), GetMd5("a???"));
}

TEST_F(Encodings, SelfKeyedAesMatchesTheStoredForm) {
    constexpr const char* kStored = "MDEyMzQ1Njc4OWFiY2RlZk+hvTmhUso+PPKMP1q3Ewc=";
    constexpr const char* kPlain = R"({"Datas":{}})";
    // No key is passed here, so the text must itself carry what its decryption needs.
    EXPECT_EQ(GetAesDecryptAuto(kStored), kPlain);
    EXPECT_EQ(GetAesEncrypt(kPlain, "0123456789abcdef"), kStored);

    const std::string fresh = GetAesEncryptAuto(kPlain);
    // Encrypting the same text twice must give different results, and each result must still
    // decrypt without a key.
    EXPECT_NE(fresh, GetAesEncryptAuto(kPlain));
    EXPECT_EQ(GetAesDecryptAuto(fresh), kPlain);
    EXPECT_THAT(GetBase64DecodeByteArray(fresh).substr(0, 16), testing::MatchesRegex("[0-9a-zA-Z]{16}"));
}

TEST_F(Encodings, AnAesFailureIsOneErrorLineThatQuotesNothing) {
    // The last text is the stored form from the test above with one character changed near its
    // end.
    for (const char* text :
         {"MDEy", "***", "MDEyMzQ1Njc4OWFiY2RlZg==", "MDEyMzQ1Njc4OWFiY2RlZk+hvTmhUso+PPKMP1q3Ewg="}) {
        EXPECT_EQ(GetAesDecryptAuto(text), "");
        EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(StartsWith("DecryptAESBySelf()"), Not(HasSubstr(text)))));
    }
    // An AES key has 16, 24 or 32 bytes, so one of six bytes is refused. The error must not repeat
    // the key.
    EXPECT_EQ(GetAesEncrypt("text", "secret"), "");
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(StartsWith("EncryptAES()"), Not(HasSubstr("secret")))));
}

TEST_F(Encodings, Rc4TravelsAsUpperCaseHexadecimal) {
    EXPECT_EQ(GetRC4Encrypt("Plaintext", "Key"), "BBF316E8D940AF0AD3");
    EXPECT_EQ(GetRC4Decrypt("BBF316E8D940AF0AD3", "Key"), "Plaintext");
    // Lower-case digits are refused with an empty result, whereas an empty key hands the text back
    // unchanged and not in hexadecimal.
    EXPECT_EQ(GetRC4Decrypt("bbf3", "Key"), "");
    EXPECT_EQ(GetRC4Encrypt("Plaintext", ""), "Plaintext");
}

}  // namespace
}  // namespace KavriFramework
