/*
 * Holds the setup's texts in English, Arabic and Central Kurdish as one constant table and looks
 * them up. An id's numeric value is its row number, so setup_text is an array access followed by a
 * choice of column, and setup_text_format builds on it to fill in values such as versions. The
 * language is passed in with each lookup rather than kept here; setup_language_from_environment
 * works one out from the locale variables. The table is a compile-time constant, so lookups need
 * no initialisation and no order of calls.
 */
#include "setup/setup_texts.h"

#include <array>
#include <cstdlib>

namespace zephrakon::setup {

namespace {

// One text in its three languages. The rows below fill the fields by position, so reordering the
// fields would swap languages throughout the table. A row with its last column left out would
// still compile with a null pointer there, and setup_text can't make a string_view from null, so
// each row needs all three.
struct TextRow {
    const char* english;
    const char* arabic;
    const char* central_kurdish;
};

// In the order of SetupText.
constexpr TextRow Rows[] = {
    {"Zephrakon Setup", "إعداد Zephrakon", "دامەزراندنی Zephrakon"},
    {"PHP, Node.js, Python and MariaDB on your computer, each project at its own https://name.localhost.",
     "PHP وNode.js وPython وMariaDB على حاسوبك، ولكل مشروع عنوانه https://name.localhost.",
     "PHP و Node.js و Python و MariaDB لەسەر کۆمپیوتەرەکەت، هەر پرۆژەیەک بە ناونیشانی خۆی https://name.localhost."},
    {"Version {1} · Tollvane", "الإصدار {1} · Tollvane", "وەشانی {1} · Tollvane"},
    {"Licence", "الترخيص", "مۆڵەت"},
    {"Check", "التحقق", "پشکنین"},
    {"Install", "التثبيت", "دامەزراندن"},
    {"Update", "التحديث", "نوێکردنەوە"},
    {"Done", "تم", "تەواو"},
    {"Licence agreement", "اتفاقية الترخيص", "ڕێککەوتنی مۆڵەت"},
    {"Please read the terms before you install Zephrakon.", "يرجى قراءة الشروط قبل تثبيت Zephrakon.",
     "تکایە مەرجەکان بخوێنەوە پێش ئەوەی Zephrakon دابمەزرێنیت."},
    {"The licence has changed since you last accepted it. Please read it before you update.",
     "تغيّر الترخيص منذ آخر مرة قبلته فيها. يرجى قراءته قبل التحديث.",
     "مۆڵەتەکە گۆڕاوە لەوەتەی دوایین جار قبوڵت کرد. تکایە پێش نوێکردنەوە بیخوێنەوە."},
    {"The terms you accepted when you installed Zephrakon.", "الشروط التي قبلتها عند تثبيت Zephrakon.",
     "ئەو مەرجانەی کاتی دامەزراندنی Zephrakon قبوڵت کردن."},
    {"I accept the terms of the licence agreement", "أقبل شروط اتفاقية الترخيص",
     "مەرجەکانی ڕێککەوتنی مۆڵەت قبوڵ دەکەم"},
    {"Zephrakon End-User Licence Agreement", "اتفاقية ترخيص المستخدم النهائي لـ Zephrakon",
     "ڕێککەوتنی مۆڵەتی بەکارهێنەری Zephrakon"},
    {"For you only, no administrator rights", "لك وحدك، دون صلاحيات المدير", "تەنها بۆ تۆ، بێ مافی بەڕێوەبەر"},
    {"Runtimes are downloaded when Zephrakon first opens.", "تُنزَّل بيئات التشغيل عند أول فتح لـ Zephrakon.",
     "ڕەنتایمەکان کاتێک Zephrakon بۆ یەکەم جار دەکرێتەوە دادەبەزێنرێن."},
    {"Install", "تثبيت", "دامەزراندن"},
    {"Update", "تحديث", "نوێکردنەوە"},
    {"Install again", "تثبيت من جديد", "دووبارە دامەزراندن"},
    {"Cancel", "إلغاء", "هەڵوەشاندنەوە"},
    {"Cancelling…", "جارٍ الإلغاء…", "هەڵدەوەشێنرێتەوە…"},
    {"Back", "رجوع", "گەڕانەوە"},
    {"Next", "التالي", "دواتر"},
    {"Finish", "إنهاء", "تەواوکردن"},
    {"Close", "إغلاق", "داخستن"},
    {"Read the licence", "اقرأ الترخيص", "مۆڵەتەکە بخوێنەوە"},
    {"Install Zephrakon again", "تثبيت Zephrakon من جديد", "دووبارە دامەزراندنی Zephrakon"},
    {"Zephrakon {1} is already installed. This installs the same version again.",
     "Zephrakon {1} مثبّت بالفعل. سيُثبَّت الإصدار نفسه من جديد.",
     "Zephrakon {1} پێشتر دامەزراوە. هەمان وەشان دووبارە دادەمەزرێتەوە."},
    {"Update Zephrakon", "تحديث Zephrakon", "نوێکردنەوەی Zephrakon"},
    {"Zephrakon {1} is installed. This updates it to {2}.", "Zephrakon {1} مثبّت. سيُحدَّث إلى {2}.",
     "Zephrakon {1} دامەزراوە. بۆ {2} نوێ دەکرێتەوە."},
    {"What happens", "ما الذي يحدث", "چی ڕوودەدات"},
    {"Zephrakon's service stops while its programs are replaced.", "تتوقف خدمة Zephrakon ريثما تُستبدل برامجه.",
     "خزمەتگوزاری Zephrakon ڕادەوەستێت تا بەرنامەکانی دەگۆڕدرێن."},
    {"Your projects, databases and settings stay as they are.", "تبقى مشاريعك وقواعد بياناتك وإعداداتك كما هي.",
     "پرۆژە و بنکەدراوە و ڕێکخستنەکانت وەک خۆیان دەمێننەوە."},
    {"You can open Zephrakon again on the last page.", "يمكنك فتح Zephrakon من جديد في الصفحة الأخيرة.",
     "دەتوانیت لە دوا پەڕەدا Zephrakon دووبارە بکەیتەوە."},
    {"The licence hasn't changed since you accepted it.", "لم يتغيّر الترخيص منذ أن قبلته.",
     "مۆڵەتەکە لەوەتەی قبوڵت کردووە نەگۆڕاوە."},
    {"Installing Zephrakon", "جارٍ تثبيت Zephrakon", "Zephrakon دادەمەزرێت"},
    {"Updating Zephrakon", "جارٍ تحديث Zephrakon", "Zephrakon نوێ دەکرێتەوە"},
    {"This takes a few seconds.", "يستغرق هذا بضع ثوانٍ.", "ئەمە چەند چرکەیەک دەخایەنێت."},
    {"Cancelling: putting everything back as it was…", "جارٍ الإلغاء: إعادة كل شيء كما كان…",
     "هەڵدەوەشێنرێتەوە: هەموو شتێک وەک خۆی دەگەڕێنرێتەوە…"},
    {"Checking the package…", "جارٍ فحص الحزمة…", "پاکێجەکە دەپشکنرێت…"},
    {"Copying the programs…", "جارٍ نسخ البرامج…", "بەرنامەکان کۆپی دەکرێن…"},
    {"Adding the zeph command…", "جارٍ إضافة الأمر zeph…", "فەرمانی zeph زیاد دەکرێت…"},
    {"Adding Zephrakon to the applications menu…", "جارٍ إضافة Zephrakon إلى قائمة التطبيقات…",
     "Zephrakon بۆ لیستی بەرنامەکان زیاد دەکرێت…"},
    {"Checked the package", "فُحصت الحزمة", "پاکێجەکە پشکنرا"},
    {"Copying the programs", "نسخ البرامج", "کۆپیکردنی بەرنامەکان"},
    {"Adding the zeph command", "إضافة الأمر zeph", "زیادکردنی فەرمانی zeph"},
    {"Adding Zephrakon to the applications menu", "إضافة Zephrakon إلى قائمة التطبيقات",
     "زیادکردنی Zephrakon بۆ لیستی بەرنامەکان"},
    {"Zephrakon is ready", "Zephrakon جاهز", "Zephrakon ئامادەیە"},
    {"Zephrakon is up to date", "Zephrakon محدَّث", "Zephrakon نوێیە"},
    {"When it opens, choose your language and the runtimes to download: PHP, MariaDB, Node.js and more.",
     "عند فتحه، اختر لغتك وبيئات التشغيل التي تريد تنزيلها: PHP وMariaDB وNode.js وغيرها.",
     "کاتێک دەکرێتەوە، زمانەکەت و ئەو ڕەنتایمانە هەڵبژێرە کە دایاندەبەزێنیت: PHP و MariaDB و Node.js و زیاتر."},
    {"Zephrakon {1} is installed. Your projects, databases and settings are as they were.",
     "Zephrakon {1} مثبّت. مشاريعك وقواعد بياناتك وإعداداتك كما كانت.",
     "Zephrakon {1} دامەزراوە. پرۆژە و بنکەدراوە و ڕێکخستنەکانت وەک پێشوون."},
    {"In a new terminal, type zeph to manage your projects from the command line.",
     "في طرفية جديدة، اكتب zeph لإدارة مشاريعك من سطر الأوامر.",
     "لە تێرمیناڵێکی نوێدا zeph بنووسە بۆ بەڕێوەبردنی پرۆژەکانت لە هێڵی فەرمانەوە."},
    {"Open Zephrakon now", "افتح Zephrakon الآن", "ئێستا Zephrakon بکەرەوە"},
    {"Setup was cancelled", "أُلغي الإعداد", "دامەزراندن هەڵوەشێنرایەوە"},
    {"Nothing was changed: the Zephrakon you had is as it was.", "لم يتغيّر شيء: Zephrakon الذي كان لديك كما كان.",
     "هیچ شتێک نەگۆڕا: ئەو Zephrakon ـەی هەتبوو وەک خۆیەتی."},
    {"Nothing was installed.", "لم يُثبَّت شيء.", "هیچ شتێک دانەمەزرا."},
    {"Zephrakon wasn't installed", "لم يُثبَّت Zephrakon", "Zephrakon دانەمەزرا"},
    {"Zephrakon wasn't updated", "لم يُحدَّث Zephrakon", "Zephrakon نوێ نەکرایەوە"},
    {"Everything it had changed was put back. If it happens again, run the setup with --log setup.log and send us the "
     "file.",
     "أُعيد كل ما غيّره كما كان. إن تكرر ذلك، شغّل الإعداد مع --log setup.log وأرسل إلينا الملف.",
     "هەموو ئەوەی گۆڕیبووی گەڕێنرایەوە. ئەگەر دووبارە بووەوە، دامەزراندنەکە بە --log setup.log ڕابکە و پەڕگەکەمان بۆ "
     "بنێرە."},
    {"A newer Zephrakon is installed", "إصدار أحدث من Zephrakon مثبّت", "Zephrakonێکی نوێتر دامەزراوە"},
    {"Zephrakon {1} is already installed, which is newer than this setup ({2}). To go back to {2}, remove Zephrakon "
     "first (zephrakon-setup --remove).",
     "Zephrakon {1} مثبّت بالفعل، وهو أحدث من هذا الإعداد ({2}). للرجوع إلى {2}، أزل Zephrakon أولًا (zephrakon-setup "
     "--remove).",
     "Zephrakon {1} پێشتر دامەزراوە، کە لەم دامەزراندنە ({2}) نوێترە. بۆ گەڕانەوە بۆ {2}، سەرەتا Zephrakon لابەرە "
     "(zephrakon-setup --remove)."},
    {"This setup is damaged", "هذا الإعداد تالف", "ئەم دامەزراندنە تێکچووە"},
    {"The Zephrakon installer inside it can't be read. Download Zephrakon again from {1}.",
     "تتعذر قراءة حزمة Zephrakon التي فيه. نزّل Zephrakon من جديد من {1}.",
     "پاکێجی Zephrakon ی ناوی ناخوێنرێتەوە. Zephrakon دووبارە لە {1} دابەزێنە."},
    {"This setup is incomplete", "هذا الإعداد ناقص", "ئەم دامەزراندنە ناتەواوە"},
    {"Its licence is missing. Download Zephrakon again from {1}.", "ترخيصه مفقود. نزّل Zephrakon من جديد من {1}.",
     "مۆڵەتەکەی نییە. Zephrakon دووبارە لە {1} دابەزێنە."},
    {"Uninstall Zephrakon", "إزالة Zephrakon", "لابردنی Zephrakon"},
    {"Thanks for using Zephrakon.", "شكرًا لاستخدامك Zephrakon.", "سوپاس بۆ بەکارهێنانی Zephrakon."},
    {"Choose", "الاختيار", "هەڵبژاردن"},
    {"Remove", "الإزالة", "لابردن"},
    {"Remove Zephrakon", "إزالة Zephrakon", "لابردنی Zephrakon"},
    {"Zephrakon stops your projects, then removes the program from this computer.",
     "يوقف Zephrakon مشاريعك، ثم يزيل البرنامج من هذا الحاسوب.",
     "Zephrakon پرۆژەکانت ڕادەگرێت، پاشان بەرنامەکە لەم کۆمپیوتەرە لادەبات."},
    {"Always removed: the programs, the applications menu entry, the zeph command, the start at login and Zephrakon's "
     "certificate in your browsers.",
     "يُزال دائمًا: البرامج، ومدخل قائمة التطبيقات، والأمر zeph، والبدء عند تسجيل الدخول، وشهادة Zephrakon في متصفحاتك.",
     "هەمیشە لادەبرێن: بەرنامەکان، تۆماری لیستی بەرنامەکان، فەرمانی zeph، دەستپێکردن لە کاتی چوونەژوورەوە و بڕوانامەی "
     "Zephrakon لە وێبگەڕەکانت."},
    {"Also delete", "احذف أيضًا", "هەروەها بسڕەوە"},
    {"Remove", "إزالة", "لابردن"},
    {"Removing Zephrakon", "جارٍ إزالة Zephrakon", "Zephrakon لادەبرێت"},
    {"This takes a moment. Please keep this window open.", "يستغرق هذا لحظة. يرجى إبقاء هذه النافذة مفتوحة.",
     "ئەمە کەمێک دەخایەنێت. تکایە ئەم پەنجەرەیە کراوە بهێڵەوە."},
    {"Removing Zephrakon's certificate", "إزالة شهادة Zephrakon", "لابردنی بڕوانامەی Zephrakon"},
    {"Stopping your projects and Zephrakon", "إيقاف مشاريعك وZephrakon", "ڕاگرتنی پرۆژەکانت و Zephrakon"},
    {"Deleting what you chose", "حذف ما اخترته", "سڕینەوەی ئەوەی هەڵتبژارد"},
    {"Removing the program", "إزالة البرنامج", "لابردنی بەرنامەکە"},
    {"Zephrakon has been removed", "أُزيل Zephrakon", "Zephrakon لابرا"},
    {"Kept, as you chose", "أُبقي عليه، كما اخترت", "هێڵدرایەوە، وەک هەڵتبژارد"},
    {"Open the data folder", "افتح مجلد البيانات", "بوخچەی داتا بکەرەوە"},
    {"Zephrakon's program wasn't removed", "لم يُزَل برنامج Zephrakon", "بەرنامەی Zephrakon لانەبرا"},
    {"What you chose to delete is gone; the program itself is still installed. Try again with zephrakon-setup "
     "--remove.",
     "حُذف ما اخترت حذفه، لكن البرنامج نفسه ما زال مثبّتًا. حاول من جديد بالأمر zephrakon-setup --remove.",
     "ئەوەی هەڵتبژارد بسڕدرێتەوە سڕایەوە، بەڵام خودی بەرنامەکە هێشتا دامەزراوە. دووبارە بە zephrakon-setup --remove "
     "هەوڵ بدەرەوە."},
};

// A text added to only the enum or only the table stops the build here, because count, the last
// enumerator, equals the number of texts before it. Only the number is compared: two rows in the
// wrong order still compile, and each id then shows the other's text. A new text goes in at the
// same position in both.
static_assert(std::size(Rows) == static_cast<std::size_t>(SetupText::count));

}  // namespace

// The view points into the table's string literals, which live as long as the program, so a caller
// may keep it without copying. For example, setup_title has the value 0, so with arabic it gives
// the second column of the first row.
std::string_view setup_text(SetupLanguage language, SetupText id)
{
    const std::size_t index = static_cast<std::size_t>(id);
    // SetupText::count has no row: its value equals std::size(Rows), which makes it the first
    // index refused. The caller then gets an empty view instead of a read past the table's end.
    if (index >= std::size(Rows))
        return {};
    const TextRow& row = Rows[index];
    // English leaves the switch and shares the return below with a value outside the three
    // enumerators, so such a value still yields a text. Without a default label, a compiler that
    // checks enum switches can point out a language added without its case.
    switch (language) {
    case SetupLanguage::arabic:
        return row.arabic;
    case SetupLanguage::central_kurdish:
        return row.central_kurdish;
    case SetupLanguage::english:
        break;
    }
    return row.english;
}

// Replaces in one pass from left to right and never searches an inserted argument, so braces
// inside a value come out as they are. Placeholders may repeat or change order between languages:
// newer_body uses {2} twice, and both places get the second argument. The arguments are copied
// into the result, so their views need to last only for the call. An id without a row gives an
// empty string.
std::string setup_text_format(SetupLanguage language, SetupText id, std::initializer_list<std::string_view> arguments)
{
    const std::string_view pattern = setup_text(language, id);
    std::string result;
    // Going byte by byte is enough for Arabic and Kurdish too: in UTF-8 every byte of a multi-byte
    // character is 0x80 or above, so none can be taken for a brace or a digit.
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        // A placeholder takes three bytes, so next is read only when two more bytes follow. In a
        // 10-byte text ending in "{1}" the brace is at index 7, and 7 + 2 < 10 holds; a brace at
        // index 8 gets '\0' and is copied as plain text.
        const char next = index + 2 < pattern.size() ? pattern[index + 1] : '\0';
        // The digit test comes before pattern[index + 2] is read and fails for '\0', which keeps
        // that read inside the pattern. Only one digit is recognised, so nine arguments are the
        // limit and "{10}" stays as it is. So does a number without an argument, such as {2} when
        // one argument is given.
        if (pattern[index] == '{' && next >= '1' && next <= '9' && pattern[index + 2] == '}' &&
            static_cast<std::size_t>(next - '1') < arguments.size()) {
            result += *(arguments.begin() + (next - '1'));
            // Skips the digit and the closing brace, and the loop's own increment does the rest:
            // for a placeholder at index 10, 10 + 2 + 1 continues at 13, the first byte after it.
            index += 2;
            continue;
        }
        result += pattern[index];
    }
    return result;
}

// Defined as everything but English, so a left-to-right language added to the enum has to be
// excluded here as well. licence_note uses the answer to decide whether sizes and paths need
// isolating.
bool is_right_to_left(SetupLanguage language)
{
    return language != SetupLanguage::english;
}

// Reads the environment anew on each call and keeps nothing. With LANGUAGE empty, LC_ALL unset,
// LC_MESSAGES=ar_EG.UTF-8 and LANG=en_US.UTF-8 the result is Arabic.
SetupLanguage setup_language_from_environment()
{
    // The order is the priority: LC_ALL overrides LC_MESSAGES, which overrides LANG, as in POSIX
    // locales, and LANGUAGE goes ahead of them as in gettext.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset and the search goes on. The null test has to come
        // first, since value[0] can't be read through a null pointer.
        if (value == nullptr || value[0] == '\0')
            continue;
        const std::string_view text(value);
        // Only the start is compared, so region and encoding don't matter: "ckb" and
        // "ckb_IQ.UTF-8" give the same result. A list such as "de:ar" is judged by its first entry
        // and gives English.
        if (text.starts_with("ckb"))
            return SetupLanguage::central_kurdish;
        if (text.starts_with("ar"))
            return SetupLanguage::arabic;
        // The first variable with a value settles the matter even when its language has no texts
        // here: LANGUAGE=fr with LANG=ar_EG.UTF-8 gives English, because LANG is never reached.
        return SetupLanguage::english;
    }
    return SetupLanguage::english;
}

}  // namespace zephrakon::setup
