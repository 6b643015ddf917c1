// French rows of the pinned table, included inside `pinnedTexts`. Only what a
// rule decides is pinned here: blanks at the ends of a text, each plural at
// counts that reach its one and other forms (0 takes the other),
// and the sentences composed out of other texts. The wording of each text
// stands in the catalogue alone.
// The French no-break space (U+00A0) is written \u00a0.

    // Pieces that other sentences take in, and the sentences they compose.
    PIN("fr", andBetweenNames(), u" et "),
    PIN("fr", carriesNamesFromElsewhereWithNoCount(l.carriesFirst(), l.aSessionThisVaultDoesNotHold(), u"Audit"_s, l.theKeyThatMadeThemIs()),
        u"Ce document contient des noms provenant d’une session que ce coffre ne détient pas (Audit). Rien ici ne "
        u"peut les remettre\u00a0: les clés qui les ont créés ne sont pas dans ce coffre."),
    PIN("fr", carriesNamesFromElsewhereWithNoCount(l.carriesAlso(), l.sessionsThisVaultDoesNotHold(), u"Audit, Session 4"_s, l.theKeyThatMadeThemIs()),
        u"Il contient aussi des noms provenant de sessions que ce coffre ne détient pas (Audit, Session 4). Rien ici "
        u"ne peut les remettre\u00a0: les clés qui les ont créés ne sont pas dans ce coffre."),
    PIN("fr", carriesNamesFromSessionsElsewhere(l.carriesFirst(), 3, u"Audit, Session 4"_s),
        u"Ce document contient 3 noms provenant de sessions que ce coffre ne détient pas (Audit, Session 4). Rien ici "
        u"ne peut les remettre\u00a0: les clés qui les ont créés ne sont pas dans ce coffre."),
    PIN("fr", carriesOneNameFromElsewhere(l.carriesAlso(), u"Audit"_s),
        u"Il contient aussi 1 nom provenant d’une session que ce coffre ne détient pas (Audit). Rien ici ne peut le "
        u"remettre\u00a0: la clé qui l’a créé n’est pas dans ce coffre."),
    PIN("fr", namesCameBackFrom(2, u"«\u00a0Audit\u00a0»"_s + l.andBetweenNames() + u"«\u00a0Session 4\u00a0»"_s),
        u"2 noms sont revenus de «\u00a0Audit\u00a0» et «\u00a0Session 4\u00a0»."),
    PIN("fr", alreadyProtectedBy(u"⟦X⟧"_s, l.sourcePack().toLower()),
        u"Déjà protégé sous ⟦X⟧, source\u00a0: module de langue."),
    PIN("fr", pressCutsIntoProtectedTextOne(l.thatCell()),
        u"Cette cellule empiète sur du texte protégé\u00a0; rien n’a donc changé. Il faudrait l’étendre à 1 élément "
        u"entier."),
    PIN("fr", pressCutsIntoProtectedTextMany(l.theSelection(), 3),
        u"La sélection empiète sur du texte protégé\u00a0; rien n’a donc changé. Il faudrait l’étendre à 3 éléments "
        u"entiers."),
    PIN("fr", troubleStorageRefused(l.theReasonWasNotReported()),
        u"Quillet n’utilisera pas cet emplacement — la raison n’a pas été indiquée."),
    PIN("fr", vaultFileNotChanged(l.troubleTrailingVaultData()),
        u"Ce fichier de coffre contient des données supplémentaires après sa fin et n’a pas été ouvert. Quillet n’a "
        u"pas modifié le fichier. Si vous avez une sauvegarde du coffre, remettez-la en place\u00a0; sinon, déplacez "
        u"ce fichier ailleurs et un nouveau coffre pourra être créé ici."),

    // The app core: plurals whose one form leaves the count out.
    PIN("fr", begunAndNamesMovedIn(1), u"Démarrée, et un nom de ce document y a été déplacé."),
    PIN("fr", begunAndNamesMovedIn(2), u"Démarrée, et 2 noms de ce document y ont été déplacés."),
    PIN("fr", columnsNotUsedSaid(1, u"ville"_s),
        u"Une colonne n’a pas été utilisée\u00a0: ville — indiquez-en le type, sinon elle reste à l’écart."),
    PIN("fr", columnsNotUsedSaid(2, u"ville, note"_s),
        u"2 colonnes n’ont pas été utilisées\u00a0: ville, note — indiquez le type de chacune, sinon elles restent à "
        u"l’écart."),
    PIN("fr", forgotProfileAndItsNames(u"fr"_s, 1), u"«\u00a0fr\u00a0» oublié, avec 1 nom."),
    PIN("fr", forgotProfileAndItsNames(u"fr"_s, 0), u"«\u00a0fr\u00a0» oublié, avec 0 noms."),
    PIN("fr", forgotProfileAndItsNames(u"fr"_s, 2), u"«\u00a0fr\u00a0» oublié, avec 2 noms."),
    PIN("fr", movedNamesToLanguage(1, u"SV"_s), u"Un nom déplacé vers SV."),
    PIN("fr", movedNamesToLanguage(3, u"SV"_s), u"3 noms déplacés vers SV."),
    PIN("fr", actNeedsTheVault(l.addAName(), l.needsAVault()), u"Ajouter un nom · Nécessite un coffre"),
    PIN("fr", actNeedsTheVault(l.placesCount(3), l.pagesCountShort(1)), u"3 endroits · 1 page"),

    // Workspace.
    PIN("fr", allLinesHeld(0), u"Les 0 lignes"),
    PIN("fr", allLinesHeld(1), u"La ligne unique"),
    PIN("fr", allLinesHeld(2), u"Les 2 lignes"),
    PIN("fr", allLinesHeld(1000000), u"Les 1000000 lignes"),
    PIN("fr", lastScanNote(l.afterTheVaultOpened()), u"Dernière analyse\u00a0: après l’ouverture du coffre"),

    // Acts bar, find, review and tokens.
    PIN("fr", identitiesClaimIt(1), u"Une identité la revendique"),
    PIN("fr", identitiesClaimIt(2), u"2 identités la revendiquent"),
    PIN("fr", placesInsideWaitingWords(1, u"Anna · Berg"_s),
        u"Un endroit se trouve dans des mots qui attendent encore votre accord\u00a0: Anna · Berg. Protéger les "
        u"laisse à la vérification."),
    PIN("fr", placesInsideWaitingWords(2, u"Anna · Berg"_s),
        u"2 endroits se trouvent dans des mots qui attendent encore votre accord\u00a0: Anna · Berg. Protéger les "
        u"laisse à la vérification."),
    PIN("fr", thingsWaitingForYourWord(1), u"Un élément attend votre accord."),
    PIN("fr", thingsWaitingForYourWord(5), u"5 éléments attendent votre accord."),
    PIN("fr", valuesStandBehindTokens(1), u"1 valeur se trouve derrière un jeton dans cette session."),
    PIN("fr", valuesStandBehindTokens(4), u"4 valeurs se trouvent derrière un jeton dans cette session."),
    PIN("fr", foundBySource(l.sourceYou()), u"trouvé par\u00a0: Vous"),
    PIN("fr", scannedAgainReport(1, 2, 3, 4).left(19), u"Nouvelle analyse\u00a0: "),
    PIN("fr", tookBackTokens(u"⟦A⟧"_s + l.andBetweenNames() + u"⟦B⟧"_s), u"Retiré\u00a0: ⟦A⟧ et ⟦B⟧."),
    // The selection's words go where the marker splits the text.
    PIN("fr", alreadyProtectedAsFrom(QString(QChar(0)), l.sourceVault(), QString()).section(QChar(0), 0, 0),
        u"Déjà protégé sous "),
    PIN("fr", alreadyProtectedAsFrom(QString(QChar(0)), l.sourceVault(), QString()).section(QChar(0), 1),
        u", source\u00a0: Coffre."),
    PIN("fr", alreadyProtectedAsTokens(QString(QChar(0))).section(QChar(0), 1), u"."),

    // Vault screen.
    PIN("fr", identitiesCount(0), u"0 identités"),
    PIN("fr", identitiesCount(1), u"1 identité"),
    PIN("fr", identitiesCount(2), u"2 identités"),
    PIN("fr", protectedWordsCount(1), u"1 mot protégé"),
    PIN("fr", protectedWordsCount(5), u"5 mots protégés"),
    PIN("fr", spellingsCount(1), u"1 graphie"),
    PIN("fr", spellingsCount(3), u"3 graphies"),
    PIN("fr", valuesCount(0), u"0 valeurs"),
    PIN("fr", valuesCount(1), u"1 valeur"),
    PIN("fr", valuesCount(12), u"12 valeurs"),
    PIN("fr", valuesEachWithItsOwnPolicy(1),
        u"1 valeur, chacune avec ses propres graphies et sa propre règle de traitement."),
    PIN("fr", valuesEachWithItsOwnPolicy(2),
        u"2 valeurs, chacune avec ses propres graphies et sa propre règle de traitement."),
    PIN("fr", hideNamed(l.passphrase()), u"Masquer Phrase de passe"),
    PIN("fr", showNamed(l.passphrase()), u"Afficher Phrase de passe"),
    PIN("fr", identityAndItsValuesAreRemoved(u"Client Nordstern"_s, l.valuesCount(1)),
        u"L’identité «\u00a0Client Nordstern\u00a0» est retirée du coffre, avec son contenu\u00a0: 1 valeur. Les "
        u"documents déjà protégés gardent leurs jetons\u00a0; ce contenu ne sera plus reconnu dans les documents suivants."),
    PIN("fr", doNotProtectAsKindScopeTaughtOn(l.kindPerson(), l.profileNamed(u"Nordstern"_s), l.taughtOnUnknown()),
        u"Ne pas protéger en tant que Personne · Profil\u00a0: Nordstern · Enseignée\u00a0: date inconnue"),

    // Name review: the one forms say one in words; 0 takes the other form.
    PIN("fr", moveNamesFromTo(1, u"Deutsch"_s), u"Déplacer un nom de Deutsch vers…"),
    PIN("fr", moveNamesFromTo(0, u"Deutsch"_s), u"Déplacer 0 noms de Deutsch vers…"),
    PIN("fr", moveNamesFromTo(3, u"Deutsch"_s), u"Déplacer 3 noms de Deutsch vers…"),
    PIN("fr", namesGoWithItCount(1), u"Un nom part avec elle. Rien d’autre n’est touché."),
    PIN("fr", namesGoWithItCount(0), u"0 noms partent avec elle. Rien d’autre n’est touché."),
    PIN("fr", namesToLookAtCount(1), u"1 nom à examiner"),
    PIN("fr", namesToLookAtCount(11), u"11 noms à examiner"),
    PIN("fr", pagesCountShort(0), u"0 pages"),
    PIN("fr", pagesCountShort(1), u"1 page"),
    PIN("fr", placesCount(1), u"1 endroit"),
    PIN("fr", placesCount(2), u"2 endroits"),

    // Chat and send sheet.
    PIN("fr", namesBelongToAnotherSession(1, u"Berg, Lind"_s),
        u"Un nom de cet échange appartient à une autre session et n’a pas pu être restauré\u00a0: Berg, Lind."),
    PIN("fr", namesBelongToAnotherSession(2, u"Berg, Lind"_s),
        u"2 noms de cet échange appartiennent à une autre session et n’ont pas pu être restaurés\u00a0: Berg, Lind."),
    PIN("fr", theseNamesAreThisSessions(l.sessionNumberNamed(4, u"Audit"_s)),
        u"Session 4 «\u00a0Audit\u00a0» · ces noms appartiennent à cette session"),
    PIN("fr", providerKeyThisRunOnly(), u"  (clé conservée tant que l’application est ouverte)"),

    // Why sheet and the protected PDF; the one form of the identities left empty agrees with its count.
    PIN("fr", identitiesLeftHoldingNothing(1), u"1 identité laissée vide"),
    PIN("fr", identitiesLeftHoldingNothing(2), u"2 identités laissées vides"),
    PIN("fr", protectedValuesCount(0), u"0 valeurs protégées"),
    PIN("fr", protectedValuesCount(1), u"1 valeur protégée"),
    PIN("fr", otherSpellingsCount(1), u"1 autre graphie"),
    PIN("fr", otherSpellingsCount(2), u"2 autres graphies"),
    PIN("fr", placesReplaced(0), u"0 endroits remplacés"),
    PIN("fr", placesReplaced(1), u"1 endroit remplacé"),
    PIN("fr", placesReplaced(1000000), u"1000000 endroits remplacés"),
    PIN("fr", valuesOfTheseKinds(0, l.noKindsAtAll()), u"0 valeurs (aucune)"),
    PIN("fr", valuesOfTheseKinds(1, u"personne ×1"_s), u"1 valeur (personne ×1)"),
    PIN("fr", valuesOfTheseKinds(4, u"personne ×3, société ×1"_s), u"4 valeurs (personne ×3, société ×1)"),
    PIN("fr", thereIsNoEverywhere().left(30), u"Il n’y a pas de «\u00a0partout\u00a0»\u00a0: "),

    // Settings.
    PIN("fr", thisTranslationWasMadeWithAi(l.theCorrectionSubject(u"FR"_s)),
        u"Cette traduction a été réalisée avec l’IA. Pour signaler une erreur, écrivez à support@marrowby.example "
        u"avec l’objet «\u00a0Translation (FR)\u00a0»."),
    PIN("fr", theOneYouAreIn(u"3 mars 2026, 10:15"_s, l.oneExchange()),
        u"3 mars 2026, 10:15 · 1 échange · celle dans laquelle vous travaillez"),
