#pragma once

#include <string>
#include <string_view>

// Answers of the central bank's service, made by hand from its formats.
namespace orv::test {

// The XML daily rates of 25 April 2014 in windows-1251, decimal commas,
// nominals 1, 10, 100 and 10000, and three entries the cache must not take
// (nominal 0, value 0, no numeric code).
inline const std::string kXmlAnswer =
    "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n"
    "<ValCurs Date=\"25.04.2014\" name=\"Foreign Currency Market\">"
    "<Valute ID=\"R01235\"><NumCode>840</NumCode><CharCode>USD</CharCode>"
    "<Nominal>1</Nominal><Name>\xC4\xEE\xEB\xEB\xE0\xF0 \xD1\xD8\xC0</Name>"
    "<Value>35,5012</Value></Valute>"
    "<Valute ID=\"R01239\"><NumCode>978</NumCode><CharCode>EUR</CharCode>"
    "<Nominal>1</Nominal><Name>\xC5\xE2\xF0\xEE</Name><Value>49,1234</Value></Valute>"
    "<Valute ID=\"R01215\"><NumCode>208</NumCode><CharCode>DKK</CharCode>"
    "<Nominal>10</Nominal><Name>x</Name><Value>65,4321</Value></Valute>"
    "<Valute ID=\"R01335\"><NumCode>398</NumCode><CharCode>KZT</CharCode>"
    "<Nominal>100</Nominal><Name>x</Name><Value>19,5678</Value></Valute>"
    "<Valute ID=\"R01090\"><NumCode>974</NumCode><CharCode>BYR</CharCode>"
    "<Nominal>10000</Nominal><Name>x</Name><Value>36,1234</Value></Valute>"
    "<Valute ID=\"X1\"><NumCode>111</NumCode><CharCode>AAA</CharCode>"
    "<Nominal>0</Nominal><Name>x</Name><Value>1,0000</Value></Valute>"
    "<Valute ID=\"X2\"><NumCode>222</NumCode><CharCode>BBB</CharCode>"
    "<Nominal>1</Nominal><Name>x</Name><Value>0</Value></Valute>"
    "<Valute ID=\"X3\"><NumCode></NumCode><CharCode>CCC</CharCode>"
    "<Nominal>1</Nominal><Name>x</Name><Value>2,5</Value></Valute>"
    "</ValCurs>";

// The cache file the answer gives with a decimal comma.
inline const std::string kXmlAnswerCache = "[Courses]\r\n"
                                           "USD=840 1 35,5012\r\n"
                                           "EUR=978 1 49,1234\r\n"
                                           "DKK=208 10 65,4321\r\n"
                                           "KZT=398 100 19,5678\r\n"
                                           "BYR=974 10000 36,1234\r\n";

// The answer on a holiday: the rates of the working day before.
inline std::string XmlAnswerOf(std::string_view date) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
           "<ValCurs Date=\"" +
           std::string(date) +
           "\" name=\"Foreign Currency Market\"><Valute ID=\"R01239\"><NumCode>978</NumCode>"
           "<CharCode>EUR</CharCode><Nominal>1</Nominal><Name>x</Name><Value>48,0000</Value>"
           "</Valute></ValCurs>";
}

// The printable page; `date line`, the names and the charset in the page's
// encoding.
inline std::string HtmlAnswer(std::string_view charset, std::string_view dateLine,
                              std::string_view dollar, std::string_view yen) {
    return "<html>\r\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
           std::string(charset) + "\">\r\n<title>CBR</title></head>\r\n<body>\r\n<p>" +
           std::string(dateLine) +
           "\r\n</p>\r\n<table>\r\n"
           "<tr><td>Num</td><td>Code</td><td>Units</td><td>Name</td><td>Rate</td></tr>\r\n"
           "<tr><td>036</td><td>AUD</td><td>1</td><td>Australian dollar</td>"
           "<td>33,1234</td></tr>\r\n"
           "<tr><td>840</td><td>usd</td><td>1</td><td>" +
           std::string(dollar) +
           "</td><td>35,5012</td></tr>\r\n"
           "<tr><td>392</td><td>JPY</td><td>100</td><td>" +
           std::string(yen) +
           "</td><td>34.7654</td></tr>\r\n"
           "<tr><td>985</td><td>PLN</td><td>1</td><td>Zloty</td><td>11,7000</td></tr>\r\n"
           "<tr><td>978</td><td>EUR</td><td>1</td><td>49,1234</td></tr>\r\n"
           "</table></body></html>";
}

inline const std::string kHtmlDateLine1251 =
    "\xD6\xE5\xED\xF2\xF0\xE0\xEB\xFC\xED\xFB\xE9 \xE1\xE0\xED\xEA \xD0\xEE\xF1\xF1\xE8\xE9\xF1"
    "\xEA\xEE\xE9 \xD4\xE5\xE4\xE5\xF0\xE0\xF6\xE8\xE8 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xEB \xF1 "
    "25.04.2014 \xF1\xEB\xE5\xE4\xF3\xFE\xF9\xE8\xE5 \xEA\xF3\xF0\xF1\xFB";
inline const std::string kHtmlDateLineKoi8 =
    "\xE3\xC5\xCE\xD4\xD2\xC1\xCC\xD8\xCE\xD9\xCA \xC2\xC1\xCE\xCB \xF2\xCF\xD3\xD3\xC9\xCA\xD3"
    "\xCB\xCF\xCA \xE6\xC5\xC4\xC5\xD2\xC1\xC3\xC9\xC9 \xD5\xD3\xD4\xC1\xCE\xCF\xD7\xC9\xCC \xD3 "
    "25.04.2014 \xD3\xCC\xC5\xC4\xD5\xC0\xDD\xC9\xC5 \xCB\xD5\xD2\xD3\xD9";
inline const std::string kDollar1251 = "\xC4\xEE\xEB\xEB\xE0\xF0 \xD1\xD8\xC0";
inline const std::string kDollarKoi8 = "\xE4\xCF\xCC\xCC\xC1\xD2 \xF3\xFB\xE1";
inline const std::string kYen1251 = "\xDF\xEF\xEE\xED\xF1\xEA\xE8\xF5 \xE8\xE5\xED";
inline const std::string kYenKoi8 = "\xF1\xD0\xCF\xCE\xD3\xCB\xC9\xC8 \xC9\xC5\xCE";

// The page of a date without rates, windows-1251.
inline const std::string kHtmlNotRegistered =
    "<html><body><p>\xCA\xF3\xF0\xF1\xFB \xE2\xE0\xEB\xFE\xF2 \xED\xE0 25.04.2014 \xED\xE5 "
    "\xE7\xE0\xF0\xE5\xE3\xE8\xF1\xF2\xF0\xE8\xF0\xEE\xE2\xE0\xED\xFB</p></body></html>";

// The cache file of the printable page: the 17 codes only, under the code
// of the page, a rate line needs a name.
inline const std::string kHtmlAnswerCache = "[Courses]\r\n"
                                            "AUD=036 1 33,1234\r\n"
                                            "usd=840 1 35,5012\r\n"
                                            "JPY=392 100 34,7654\r\n";

} // namespace orv::test
