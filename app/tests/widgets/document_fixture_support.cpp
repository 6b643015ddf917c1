/*
 * Holds one fixed text and, in step with each other, its marks and their values: a change to the
 * text shifts the spans after it.
 */
#include "document_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace quillet::testing {

MarkedDocument handMadeDocument() {
  using Look = app::TextMark::Look;
  MarkedDocument document;
  document.text = u"Dear Anna Berg,\r\n"
                  u"your contract KV-2291-88 starts on 12.03.2024.\r\n"
                  u"قال محمد الأحمد إن العقد جاهز.\r\n"
                  u"Call 😀Zoë Lind at +46 70 123 45 67.\r\n"
                  u"\f"
                  u"Page two: Jose\u0301 Álvarez signed for Anna Berg.\r\n"
                  u"IBAN DE44 5001 0517 5407 3249 31"_s;
  // Ends are exclusive and CR LF counts as two: the first line takes 17 units, "your contract " 14
  // more, so the second mark starts at 31. The emoji takes two units, from 102, which puts Zoë at
  // 104.
  document.marks = {
      {5, 14, Look::protectedFromTheVault, true},   {31, 41, Look::protectedOtherwise, false},
      {69, 80, Look::suggested, false},             {104, 112, Look::protectedOtherwise, true},
      {116, 132, Look::suggested, false},           {146, 159, Look::protectedFromTheVault, false},
      {171, 180, Look::protectedFromTheVault, true}, {188, 215, Look::protectedOtherwise, false},
  };
  document.values = {u"Anna Berg"_s,        u"KV-2291-88"_s,       u"محمد الأحمد"_s,
                     u"Zoë Lind"_s,         u"+46 70 123 45 67"_s, u"Jose\u0301 Álvarez"_s,
                     u"Anna Berg"_s,        u"DE44 5001 0517 5407 3249 31"_s};
  return document;
}

}  // namespace quillet::testing
