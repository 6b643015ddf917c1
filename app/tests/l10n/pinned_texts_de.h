// German rows of the pinned table, included inside `pinnedTexts`. Only what a
// rule decides is pinned here: blanks at the ends of a text, each plural at
// counts that reach its one and other forms, and the sentences composed out of
// other texts. The wording of each text stands in the catalogue alone.

    // Pieces that other sentences take in, and what they compose.
    PIN("de", andBetweenNames(), u" und "),
    PIN("de", carriesNamesFromElsewhereWithNoCount(l.carriesFirst(), l.aSessionThisVaultDoesNotHold(),
                                                   u"Audit"_s, l.theKeyThatMadeThemIs()),
        u"Dieses Dokument trägt Namen aus einer Sitzung, die dieser Tresor nicht hat (Audit). "
        u"Nichts hier kann sie zurückholen: die Schlüssel, die sie erzeugt haben, sind nicht in diesem Tresor."),
    PIN("de", carriesNamesFromElsewhereWithNoCount(l.carriesAlso(), l.sessionsThisVaultDoesNotHold(),
                                                   u"Audit, Sitzung 4"_s, l.theKeyThatMadeThemIs()),
        u"Es trägt außerdem Namen aus Sitzungen, die dieser Tresor nicht hat (Audit, Sitzung 4). "
        u"Nichts hier kann sie zurückholen: die Schlüssel, die sie erzeugt haben, sind nicht in diesem Tresor."),
    PIN("de", carriesNamesFromSessionsElsewhere(l.carriesFirst(), 3, u"Audit, Sitzung 4"_s),
        u"Dieses Dokument trägt 3 Namen aus Sitzungen, die dieser Tresor nicht hat (Audit, Sitzung 4). "
        u"Nichts hier kann sie zurückholen: die Schlüssel, die sie erzeugt haben, sind nicht in diesem Tresor."),
    PIN("de", namesCameBackFrom(2, u"«Audit»"_s + l.andBetweenNames() + u"«Sitzung 4»"_s),
        u"2 Namen sind aus «Audit» und «Sitzung 4» zurückgekommen."),
    PIN("de", alreadyProtectedBy(u"⟦X⟧"_s, l.sourcePack().toLower()), u"Bereits als ⟦X⟧ geschützt, Quelle: sprachpaket."),
    PIN("de", pressCutsIntoProtectedTextMany(l.theSelection(), 3),
        u"Die Auswahl schneidet in geschützten Text, daher hat sich nichts geändert. Ganz genommen wären es 3 Elemente."),
    PIN("de", troubleStorageRefused(l.theReasonWasNotReported()),
        u"Quillet verwendet diesen Speicherort nicht — der Grund wurde nicht mitgeteilt."),
    PIN("de", vaultFileNotChanged(l.troubleTrailingVaultData()),
        u"Diese Tresordatei enthält nach ihrem Ende zusätzliche Daten und wurde nicht geöffnet. Quillet hat die "
        u"Datei nicht verändert. Wenn Sie eine Sicherung des Tresors haben, legen Sie sie an ihren Platz zurück; "
        u"andernfalls verschieben Sie diese Datei woandershin, dann kann hier ein neuer Tresor erstellt werden."),

    // The app core: plurals whose one form leaves the count out.
    PIN("de", begunAndNamesMovedIn(1), u"Begonnen, und ein Name in diesem Dokument ist hineingewandert."),
    PIN("de", begunAndNamesMovedIn(2), u"Begonnen, und 2 Namen in diesem Dokument sind hineingewandert."),
    PIN("de", columnsNotUsedSaid(1, u"Ort"_s),
        u"Eine Spalte wurde nicht verwendet: Ort — benennen Sie ihre Art, sonst bleibt sie draußen."),
    PIN("de", columnsNotUsedSaid(2, u"Ort, Notiz"_s),
        u"2 Spalten wurden nicht verwendet: Ort, Notiz — benennen Sie die Art für jede, sonst bleiben sie draußen."),
    PIN("de", forgotProfileAndItsNames(u"de"_s, 1), u"«de» und 1 Name vergessen."),
    PIN("de", forgotProfileAndItsNames(u"de"_s, 0), u"«de» und 0 Namen vergessen."),
    PIN("de", forgotProfileAndItsNames(u"de"_s, 2), u"«de» und 2 Namen vergessen."),
    PIN("de", movedNamesToLanguage(1, u"SV"_s), u"Ein Name nach SV verschoben."),
    PIN("de", movedNamesToLanguage(3, u"SV"_s), u"3 Namen nach SV verschoben."),
    PIN("de", actNeedsTheVault(l.addAName(), l.needsAVault()), u"Einen Namen hinzufügen · Braucht einen Tresor"),
    PIN("de", actNeedsTheVault(l.placesCount(3), l.pagesCountShort(1)), u"3 Stellen · 1 Seite"),

    // Workspace.
    PIN("de", allLinesHeld(0), u"Alle 0 Zeilen"),
    PIN("de", allLinesHeld(1), u"Alle 1 Zeile"),
    PIN("de", allLinesHeld(2), u"Alle 2 Zeilen"),
    PIN("de", lastScanNote(l.afterTheVaultOpened()), u"Letzte Analyse: nach dem Öffnen des Tresors"),

    // Acts bar, find, review and tokens.
    PIN("de", identitiesClaimIt(1), u"Eine Identität beansprucht es"),
    PIN("de", identitiesClaimIt(2), u"2 Identitäten beanspruchen es"),
    PIN("de", placesInsideWaitingWords(1, u"Anna · Berg"_s),
        u"Eine Stelle liegt in Wörtern, die noch auf Ihre Entscheidung warten: Anna · Berg. Schützen überlässt diese der Durchsicht."),
    PIN("de", placesInsideWaitingWords(2, u"Anna · Berg"_s),
        u"2 Stellen liegen in Wörtern, die noch auf Ihre Entscheidung warten: Anna · Berg. Schützen überlässt diese der Durchsicht."),
    PIN("de", thingsWaitingForYourWord(1), u"Eine Sache wartet auf Ihre Entscheidung."),
    PIN("de", thingsWaitingForYourWord(2), u"2 Sachen warten auf Ihre Entscheidung."),
    PIN("de", valuesStandBehindTokens(1), u"1 Wert steht hinter einem Token in dieser Sitzung."),
    PIN("de", valuesStandBehindTokens(4), u"4 Werte stehen hinter einem Token in dieser Sitzung."),
    PIN("de", tookBackTokens(u"⟦A⟧"_s + l.andBetweenNames() + u"⟦B⟧"_s), u"⟦A⟧ und ⟦B⟧ zurückgenommen."),
    // The selection's words go where the marker splits the text.
    PIN("de", alreadyProtectedAsFrom(QString(QChar(0)), l.sourceVault(), QString()).section(QChar(0), 0, 0), u"Bereits als "),
    PIN("de", alreadyProtectedAsFrom(QString(QChar(0)), l.sourceVault(), QString()).section(QChar(0), 1),
        u" geschützt, Quelle: Tresor."),

    // Vault screen.
    PIN("de", identitiesCount(0), u"0 Identitäten"),
    PIN("de", identitiesCount(1), u"1 Identität"),
    PIN("de", identitiesCount(2), u"2 Identitäten"),
    PIN("de", protectedWordsCount(1), u"1 geschütztes Wort"),
    PIN("de", protectedWordsCount(5), u"5 geschützte Wörter"),
    PIN("de", spellingsCount(1), u"1 Schreibweise"),
    PIN("de", spellingsCount(3), u"3 Schreibweisen"),
    PIN("de", valuesCount(0), u"0 Werte"),
    PIN("de", valuesCount(1), u"1 Wert"),
    PIN("de", valuesCount(12), u"12 Werte"),
    PIN("de", valuesEachWithItsOwnPolicy(1), u"1 Wert, jeder mit eigenen Schreibweisen und eigener Regel."),
    PIN("de", valuesEachWithItsOwnPolicy(2), u"2 Werte, jeder mit eigenen Schreibweisen und eigener Regel."),
    PIN("de", hideNamed(l.passphrase()), u"Passphrase verbergen"),
    PIN("de", showNamed(l.passphrase()), u"Passphrase zeigen"),
    PIN("de", identityAndItsValuesAreRemoved(u"Kunde Nordstern"_s, l.valuesCount(1)),
        u"«Kunde Nordstern» wird aus dem Tresor entfernt, mit allem, was darin ist: 1 Wert. Bereits geschützte "
        u"Dokumente behalten ihre Token; das nächste Dokument erkennt diese Werte nicht mehr."),
    PIN("de", doNotProtectAsKindScopeTaughtOn(l.kindPerson(), l.profileNamed(u"Nordstern"_s), l.taughtOnUnknown()),
        u"Nicht als Person schützen · Profil: Nordstern · Beigebracht: unbekannt"),

    // Name review: the one forms say one in words.
    PIN("de", moveNamesFromTo(1, u"Deutsch"_s), u"Einen Namen von Deutsch nach… verschieben"),
    PIN("de", moveNamesFromTo(3, u"Deutsch"_s), u"3 Namen von Deutsch nach… verschieben"),
    PIN("de", namesGoWithItCount(1), u"Ein Name geht mit. Nichts anderes wird berührt."),
    PIN("de", namesGoWithItCount(0), u"0 Namen gehen mit. Nichts anderes wird berührt."),
    PIN("de", namesToLookAtCount(1), u"1 Name zu prüfen"),
    PIN("de", namesToLookAtCount(11), u"11 Namen zu prüfen"),
    PIN("de", pagesCountShort(0), u"0 Seiten"),
    PIN("de", pagesCountShort(1), u"1 Seite"),
    PIN("de", placesCount(1), u"1 Stelle"),
    PIN("de", placesCount(2), u"2 Stellen"),

    // Chat and send sheet.
    PIN("de", namesBelongToAnotherSession(1, u"Berg, Lind"_s),
        u"Ein Name in diesem Austausch gehört einer anderen Sitzung und konnte nicht wiederhergestellt werden: Berg, Lind."),
    PIN("de", namesBelongToAnotherSession(2, u"Berg, Lind"_s),
        u"2 Namen in diesem Austausch gehören einer anderen Sitzung und konnten nicht wiederhergestellt werden: Berg, Lind."),
    PIN("de", theseNamesAreThisSessions(l.sessionNumberNamed(4, u"Audit"_s)),
        u"Sitzung 4 «Audit» · diese Namen gehören zu dieser Sitzung"),
    PIN("de", sendToNamed(l.localAi()), u"An Lokale KI senden"),
    PIN("de", providerKeyThisRunOnly(), u"  (Schlüssel nur aufbewahrt, solange die App geöffnet ist)"),

    // Why sheet and the protected PDF; the one form of the identities left empty agrees with its count.
    PIN("de", identitiesLeftHoldingNothing(1), u"1 Identität, die dann nichts mehr enthält"),
    PIN("de", identitiesLeftHoldingNothing(2), u"2 Identitäten, die dann nichts mehr enthalten"),
    PIN("de", protectedValuesCount(0), u"0 geschützte Werte"),
    PIN("de", protectedValuesCount(1), u"1 geschützter Wert"),
    PIN("de", otherSpellingsCount(1), u"1 andere Schreibweise"),
    PIN("de", otherSpellingsCount(2), u"2 andere Schreibweisen"),
    PIN("de", placesReplaced(1), u"1 Stelle ersetzt"),
    PIN("de", placesReplaced(11), u"11 Stellen ersetzt"),
    PIN("de", valuesOfTheseKinds(0, l.noKindsAtAll()), u"0 Werte (keine)"),
    PIN("de", valuesOfTheseKinds(1, u"Person ×1"_s), u"1 Wert (Person ×1)"),
    PIN("de", valuesOfTheseKinds(4, u"Firma ×1, Person ×3"_s), u"4 Werte (Firma ×1, Person ×3)"),

    // Settings.
    PIN("de", thisTranslationWasMadeWithAi(l.theCorrectionSubject(u"DE"_s)),
        u"Diese Übersetzung wurde mit KI erstellt. Einen Fehler melden Sie an support@marrowby.example "
        u"mit dem Betreff «Translation (DE)»."),
    PIN("de", theOneYouAreIn(u"3. März 2026, 10:15"_s, l.oneExchange()),
        u"3. März 2026, 10:15 · 1 Austausch · die, in der Sie arbeiten"),
