// Swedish rows of the pinned table, included inside `pinnedTexts`. Only what a
// rule decides is pinned here: blanks at the ends of a text, each plural at
// counts that reach its one and other forms, and the sentences composed out of
// other texts. The wording of each text stands in the catalogue alone.

// Pieces that other sentences take in, and the sentences they make.
PIN("sv", andBetweenNames(), u" och "),
PIN("sv", carriesNamesFromElsewhereWithNoCount(l.carriesFirst(), l.aSessionThisVaultDoesNotHold(),
                                               u"Audit"_s, l.theKeyThatMadeThemIs()),
    u"Det här dokumentet bär namn från en session som det här valvet inte har (Audit). "
    u"Ingenting här kan återställa dem: nycklarna som skapade dem finns inte i det här valvet."),
PIN("sv", carriesNamesFromSessionsElsewhere(l.carriesFirst(), 3, u"Audit, Session 4"_s),
    u"Det här dokumentet bär 3 namn från sessioner som det här valvet inte har (Audit, Session 4). "
    u"Ingenting här kan återställa dem: nycklarna som skapade dem finns inte i det här valvet."),
PIN("sv", carriesNamesFromElsewhereWithNoCount(l.carriesAlso(), l.sessionsThisVaultDoesNotHold(),
                                               u"Audit, Session 4"_s, l.theKeyThatMadeThemIs()),
    u"Det bär också namn från sessioner som det här valvet inte har (Audit, Session 4). "
    u"Ingenting här kan återställa dem: nycklarna som skapade dem finns inte i det här valvet."),
PIN("sv", namesCameBackFrom(2, u"«Audit»"_s + l.andBetweenNames() + u"«Session 4»"_s),
    u"2 namn kom tillbaka från «Audit» och «Session 4»."),
// The source word goes in lower case after a colon, which reads with every one of them.
PIN("sv", alreadyProtectedBy(u"⟦X⟧"_s, l.sourcePack().toLower()), u"Redan skyddat som ⟦X⟧, källa: språkpaket."),
PIN("sv", alreadyProtectedBy(u"⟦X⟧"_s, l.sourceYou().toLower()), u"Redan skyddat som ⟦X⟧, källa: du."),
PIN("sv", pressCutsIntoProtectedTextMany(l.theSelection(), 3),
    u"Markeringen skär in i skyddad text, så ingenting ändrades. Utvidgningen skulle omfatta 3 hela objekt."),
PIN("sv", pressCutsIntoProtectedTextOne(l.thatPlace()),
    u"Det stället skär in i skyddad text, så ingenting ändrades. Utvidgningen skulle omfatta 1 helt objekt."),
PIN("sv", troubleStorageRefused(l.theReasonWasNotReported()), u"Quillet använder inte den platsen — orsaken angavs inte."),
PIN("sv", vaultFileNotChanged(l.troubleTrailingVaultData()),
    u"Den här valvfilen har extra data efter sitt slut och öppnades inte. Quillet har inte ändrat filen. Om du har "
    u"en säkerhetskopia av valvet, lägg tillbaka den på sin plats; annars flyttar du den här filen någon annanstans, "
    u"så kan ett nytt valv skapas här."),

// The app core: the one forms that leave the count out.
PIN("sv", begunAndNamesMovedIn(1), u"Påbörjad, och ett namn i det här dokumentet flyttade in i den."),
PIN("sv", begunAndNamesMovedIn(0), u"Påbörjad, och 0 namn i det här dokumentet flyttade in i den."),
PIN("sv", begunAndNamesMovedIn(2), u"Påbörjad, och 2 namn i det här dokumentet flyttade in i den."),
PIN("sv", columnsNotUsedSaid(1, u"Ort"_s), u"En kolumn användes inte: Ort — namnge dess typ, annars stannar den utanför."),
PIN("sv", columnsNotUsedSaid(2, u"Ort, Notering"_s),
    u"2 kolumner användes inte: Ort, Notering — namnge typen för var och en, annars stannar de utanför."),
PIN("sv", forgotProfileAndItsNames(u"sv"_s, 1), u"Glömde «sv» och 1 namn."),
PIN("sv", forgotProfileAndItsNames(u"sv"_s, 0), u"Glömde «sv» och 0 namn."),
PIN("sv", forgotProfileAndItsNames(u"sv"_s, 2), u"Glömde «sv» och 2 namn."),
PIN("sv", movedNamesToLanguage(1, u"DE"_s), u"Flyttade ett namn till DE."),
PIN("sv", movedNamesToLanguage(0, u"DE"_s), u"Flyttade 0 namn till DE."),
PIN("sv", movedNamesToLanguage(3, u"DE"_s), u"Flyttade 3 namn till DE."),
PIN("sv", actNeedsTheVault(l.addAName(), l.needsAVault()), u"Lägg till ett namn · Kräver ett valv"),
PIN("sv", actNeedsTheVault(l.placesCount(3), l.pagesCountShort(1)), u"3 ställen · 1 sida"),

// Workspace.
PIN("sv", allLinesHeld(0), u"Alla 0 rader"),
PIN("sv", allLinesHeld(1), u"Alla 1 rad"),
PIN("sv", allLinesHeld(2), u"Alla 2 rader"),
PIN("sv", lastScanNote(l.afterTheVaultOpened()), u"Senaste analys: efter att valvet låstes upp"),

// Acts bar, find, review and tokens.
PIN("sv", identitiesClaimIt(1), u"En identitet gör anspråk på det"),
PIN("sv", identitiesClaimIt(0), u"0 identiteter gör anspråk på det"),
PIN("sv", identitiesClaimIt(2), u"2 identiteter gör anspråk på det"),
PIN("sv", placesInsideWaitingWords(1, u"Anna · Berg"_s),
    u"Ett ställe ligger i ord som fortfarande väntar på ditt beslut: Anna · Berg. Skydda lämnar dem till genomgången."),
PIN("sv", placesInsideWaitingWords(2, u"Anna · Berg"_s),
    u"2 ställen ligger i ord som fortfarande väntar på ditt beslut: Anna · Berg. Skydda lämnar dem till genomgången."),
PIN("sv", thingsWaitingForYourWord(1), u"En sak väntar på ditt beslut."),
PIN("sv", thingsWaitingForYourWord(0), u"0 saker väntar på ditt beslut."),
PIN("sv", thingsWaitingForYourWord(2), u"2 saker väntar på ditt beslut."),
PIN("sv", valuesStandBehindTokens(1), u"1 värde står bakom en platshållare i den här sessionen."),
PIN("sv", valuesStandBehindTokens(0), u"0 värden står bakom en platshållare i den här sessionen."),
PIN("sv", valuesStandBehindTokens(2), u"2 värden står bakom en platshållare i den här sessionen."),
PIN("sv", tookBackTokens(u"⟦A⟧"_s + l.andBetweenNames() + u"⟦B⟧"_s), u"Tog tillbaka ⟦A⟧ och ⟦B⟧."),
// The UI cuts the text at U+0000 and draws the selected words between the pieces.
PIN("sv", alreadyProtectedAsFrom(QString(QChar(0)), l.sourceVault(), QString()).section(QChar(0), 0, 0), u"Redan skyddat som "),
PIN("sv", alreadyProtectedAsFrom(QString(QChar(0)), l.sourceVault(), QString()).section(QChar(0), 1), u", källa: Valv."),
PIN("sv", alreadyProtectedAsTokens(QString(QChar(0))).section(QChar(0), 1), u"."),

// Vault screen.
PIN("sv", identitiesCount(0), u"0 identiteter"),
PIN("sv", identitiesCount(1), u"1 identitet"),
PIN("sv", identitiesCount(2), u"2 identiteter"),
PIN("sv", protectedWordsCount(0), u"0 skyddade ord"),
PIN("sv", protectedWordsCount(1), u"1 skyddat ord"),
PIN("sv", protectedWordsCount(2), u"2 skyddade ord"),
PIN("sv", spellingsCount(0), u"0 skrivsätt"),
PIN("sv", spellingsCount(1), u"1 skrivsätt"),
PIN("sv", spellingsCount(2), u"2 skrivsätt"),
PIN("sv", valuesCount(0), u"0 värden"),
PIN("sv", valuesCount(1), u"1 värde"),
PIN("sv", valuesCount(2), u"2 värden"),
PIN("sv", valuesEachWithItsOwnPolicy(0), u"0 värden, vart och ett med egna skrivsätt och egen regel."),
PIN("sv", valuesEachWithItsOwnPolicy(1), u"1 värde, vart och ett med egna skrivsätt och egen regel."),
PIN("sv", valuesEachWithItsOwnPolicy(2), u"2 värden, vart och ett med egna skrivsätt och egen regel."),
PIN("sv", hideNamed(l.passphrase()), u"Dölj Lösenfras"),
PIN("sv", showNamed(l.passphrase()), u"Visa Lösenfras"),
PIN("sv", identityAndItsValuesAreRemoved(u"Kund Nordstern"_s, l.valuesCount(1)),
    u"«Kund Nordstern» tas bort ur valvet, med allt som finns i den: 1 värde. Dokument som redan är skyddade "
    u"behåller sina platshållare; nästa dokument känner inte längre igen de här värdena."),
PIN("sv", doNotProtectAsKindScopeTaughtOn(l.kindPerson(), l.profileNamed(u"Nordstern"_s), l.taughtOnUnknown()),
    u"Skydda inte som Person · Profil: Nordstern · Inlärd: okänt datum"),

// Name review.
PIN("sv", moveNamesFromTo(1, u"Deutsch"_s), u"Flytta ett namn från Deutsch till…"),
PIN("sv", moveNamesFromTo(0, u"Deutsch"_s), u"Flytta 0 namn från Deutsch till…"),
PIN("sv", moveNamesFromTo(2, u"Deutsch"_s), u"Flytta 2 namn från Deutsch till…"),
PIN("sv", namesGoWithItCount(1), u"Ett namn följer med. Ingenting annat berörs."),
PIN("sv", namesGoWithItCount(0), u"0 namn följer med. Ingenting annat berörs."),
PIN("sv", namesGoWithItCount(2), u"2 namn följer med. Ingenting annat berörs."),
PIN("sv", namesToLookAtCount(0), u"0 namn att se på"),
PIN("sv", namesToLookAtCount(1), u"1 namn att se på"),
PIN("sv", namesToLookAtCount(2), u"2 namn att se på"),
PIN("sv", pagesCountShort(0), u"0 sidor"),
PIN("sv", pagesCountShort(1), u"1 sida"),
PIN("sv", pagesCountShort(2), u"2 sidor"),
PIN("sv", placesCount(0), u"0 ställen"),
PIN("sv", placesCount(1), u"1 ställe"),
PIN("sv", placesCount(2), u"2 ställen"),

// Chat and send sheet.
PIN("sv", namesBelongToAnotherSession(1, u"Berg, Lind"_s),
    u"Ett namn i det här utbytet hör till en annan session och kunde inte återställas: Berg, Lind."),
PIN("sv", namesBelongToAnotherSession(0, u"Berg, Lind"_s),
    u"0 namn i det här utbytet hör till en annan session och kunde inte återställas: Berg, Lind."),
PIN("sv", namesBelongToAnotherSession(2, u"Berg, Lind"_s),
    u"2 namn i det här utbytet hör till en annan session och kunde inte återställas: Berg, Lind."),
PIN("sv", theseNamesAreThisSessions(l.sessionNumberNamed(4, u"Audit"_s)),
    u"Session 4 «Audit» · de här namnen hör till den här sessionen"),
PIN("sv", sendToNamed(l.localAi()), u"Skicka till Lokal AI"),
PIN("sv", providerKeyThisRunOnly(), u"   (nyckeln bevarad bara så länge appen är öppen)"),

// Why sheet and the protected PDF.
PIN("sv", identitiesLeftHoldingNothing(0), u"0 identiteter som då inte innehåller något"),
PIN("sv", identitiesLeftHoldingNothing(1), u"1 identitet som då inte innehåller något"),
PIN("sv", identitiesLeftHoldingNothing(2), u"2 identiteter som då inte innehåller något"),
PIN("sv", protectedValuesCount(0), u"0 skyddade värden"),
PIN("sv", protectedValuesCount(1), u"1 skyddat värde"),
PIN("sv", protectedValuesCount(2), u"2 skyddade värden"),
PIN("sv", otherSpellingsCount(0), u"0 andra skrivsätt"),
PIN("sv", otherSpellingsCount(1), u"1 annat skrivsätt"),
PIN("sv", otherSpellingsCount(2), u"2 andra skrivsätt"),
PIN("sv", placesReplaced(0), u"0 ställen ersatta"),
PIN("sv", placesReplaced(1), u"1 ställe ersatt"),
PIN("sv", placesReplaced(2), u"2 ställen ersatta"),
PIN("sv", valuesOfTheseKinds(0, l.noKindsAtAll()), u"0 värden (inga)"),
PIN("sv", valuesOfTheseKinds(1, u"Person ×1"_s), u"1 värde (Person ×1)"),
PIN("sv", valuesOfTheseKinds(2, u"Företag ×1, Person ×1"_s), u"2 värden (Företag ×1, Person ×1)"),

// Settings.
PIN("sv", thisTranslationWasMadeWithAi(l.theCorrectionSubject(u"SV"_s)),
    u"Den här översättningen gjordes med AI. Rapportera ett fel till support@marrowby.example "
    u"med ämnet «Translation (SV)»."),
PIN("sv", theOneYouAreIn(u"3 mars 2026 10:15"_s, l.oneExchange()), u"3 mars 2026 10:15 · 1 utbyte · den du arbetar i"),
