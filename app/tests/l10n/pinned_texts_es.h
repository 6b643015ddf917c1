// Spanish rows of the pinned table, included inside `pinnedTexts`. Only what a
// rule decides is pinned here: blanks at the ends of a text, each plural at
// counts that reach its one and other forms, and the sentences composed out of
// other texts. The wording of each text stands in the catalogue alone.

// Pieces that other sentences take in, and the sentences they make.
PIN("es", andBetweenNames(), u" y "),
PIN("es", carriesNamesFromElsewhereWithNoCount(l.carriesFirst(), l.aSessionThisVaultDoesNotHold(),
                                               u"«Audit»"_s, l.theKeyThatMadeThemIs()),
    u"Este documento contiene nombres de una sesión que esta bóveda no guarda («Audit»). "
    u"Nada aquí puede devolverlos: las claves que los crearon no están en esta bóveda."),
PIN("es", carriesNamesFromSessionsElsewhere(l.carriesFirst(), 2, u"«Audit»"_s),
    u"Este documento contiene 2 nombres de sesiones que esta bóveda no guarda («Audit»). "
    u"Nada aquí puede devolverlos: las claves que los crearon no están en esta bóveda."),
PIN("es", carriesNamesFromElsewhereWithNoCount(l.carriesAlso(), l.sessionsThisVaultDoesNotHold(),
                                               u"«A», «B»"_s, l.theKeyThatMadeThemIs()),
    u"También contiene nombres de sesiones que esta bóveda no guarda («A», «B»). "
    u"Nada aquí puede devolverlos: las claves que los crearon no están en esta bóveda."),
PIN("es", carriesOneNameFromElsewhere(l.carriesAlso(), u"«Audit»"_s),
    u"También contiene 1 nombre de una sesión que esta bóveda no guarda («Audit»). "
    u"Nada aquí puede devolverlo: la clave que lo creó no está en esta bóveda."),
PIN("es", thisDocumentCameBackFrom(u"«A»"_s + l.andBetweenNames() + u"«B»"_s), u"Este documento volvió de «A» y «B»."),
PIN("es", alreadyProtectedBy(u"⟦X⟧"_s, l.sourcePack().toLower()), u"Ya está protegido como ⟦X⟧; origen: paquete de idioma."),
PIN("es", alreadyProtectedBy(u"⟦X⟧"_s, l.sourceYou().toLower()), u"Ya está protegido como ⟦X⟧; origen: usted."),
PIN("es", pressCutsIntoProtectedTextOne(l.thatCell()),
    u"Esa celda se superpone a un texto protegido, así que no cambió nada. Se ampliaría a 1 elemento completo."),
PIN("es", pressCutsIntoProtectedTextMany(l.theSelection(), 3),
    u"La selección se superpone a un texto protegido, así que no cambió nada. Se ampliaría a 3 elementos completos."),

// The workspace, acts bar, find, review and tokens panel.
PIN("es", allLinesHeld(0), u"Las 0 líneas"),
PIN("es", allLinesHeld(1), u"La 1 línea"),
PIN("es", allLinesHeld(2), u"Las 2 líneas"),
PIN("es", allLinesHeld(1000000), u"Las 1000000 líneas"),
PIN("es", identitiesClaimIt(1), u"Una identidad lo reclama"),
PIN("es", identitiesClaimIt(2), u"2 identidades lo reclaman"),
PIN("es", placesInsideWaitingWords(1, u"Anna · Berg"_s),
    u"Un lugar está dentro de palabras que aún esperan su decisión: Anna · Berg. Proteger deja esos a la revisión."),
PIN("es", placesInsideWaitingWords(2, u"Anna · Berg"_s),
    u"2 lugares están dentro de palabras que aún esperan su decisión: Anna · Berg. Proteger deja esos a la revisión."),
PIN("es", thingsWaitingForYourWord(1), u"Una cosa espera su decisión."),
PIN("es", thingsWaitingForYourWord(2), u"2 cosas esperan su decisión."),
PIN("es", thingsWaitingForYourWord(0), u"0 cosas esperan su decisión."),
PIN("es", valuesStandBehindTokens(1), u"1 valor está detrás de un marcador en esta sesión."),
PIN("es", valuesStandBehindTokens(4), u"4 valores están detrás de un marcador en esta sesión."),
PIN("es", tookBackTokens(u"⟦A⟧"_s + l.andBetweenNames() + u"⟦B⟧"_s), u"Se deshizo la protección de ⟦A⟧ y ⟦B⟧."),
PIN("es", foundBySource(l.sourceVault()), u"origen: Bóveda"),
// The UI cuts the text at U+0000 and draws the selected words between the pieces.
PIN("es", alreadyProtectedAsFrom(QString(QChar(u'\0')), l.sourceVault(), QString()).split(QChar(u'\0')).first(),
    u"Ya está protegido como "),
PIN("es", alreadyProtectedAsFrom(QString(QChar(u'\0')), l.sourceVault(), QString()).split(QChar(u'\0')).last(),
    u"; origen: Bóveda."),
PIN("es", alreadyProtectedAsTokens(QString(QChar(u'\0'))).split(QChar(u'\0')).first(), u"Ya está protegido como "),
PIN("es", alreadyProtectedAsTokens(QString(QChar(u'\0'))).split(QChar(u'\0')).last(), u"."),

// The app core: plurals whose one form leaves the count out.
PIN("es", begunAndNamesMovedIn(1), u"Iniciada, y un nombre de este documento pasó a ella."),
PIN("es", begunAndNamesMovedIn(2), u"Iniciada, y 2 nombres de este documento pasaron a ella."),
PIN("es", columnsNotUsedSaid(1, u"Ciudad"_s), u"No se usó una columna: Ciudad — indique su tipo, o se queda fuera."),
PIN("es", columnsNotUsedSaid(2, u"Ciudad, Nota"_s),
    u"No se usaron 2 columnas: Ciudad, Nota — indique el tipo de cada una, o se quedan fuera."),
PIN("es", forgotProfileAndItsNames(u"es"_s, 1), u"Se olvidó «es» y 1 nombre."),
PIN("es", forgotProfileAndItsNames(u"es"_s, 0), u"Se olvidó «es» y 0 nombres."),
PIN("es", forgotProfileAndItsNames(u"es"_s, 2), u"Se olvidó «es» y 2 nombres."),
PIN("es", movedNamesToLanguage(1, u"SV"_s), u"Se movió un nombre a SV."),
PIN("es", movedNamesToLanguage(3, u"SV"_s), u"Se movieron 3 nombres a SV."),
PIN("es", actNeedsTheVault(l.addAName(), l.needsAVault()), u"Añadir un nombre · Requiere una bóveda"),
PIN("es", actNeedsTheVault(l.placesCount(3), l.pagesCountShort(1)), u"3 lugares · 1 página"),

// Vault screen.
PIN("es", identitiesCount(0), u"0 identidades"),
PIN("es", identitiesCount(1), u"1 identidad"),
PIN("es", identitiesCount(2), u"2 identidades"),
PIN("es", protectedWordsCount(1), u"1 palabra protegida"),
PIN("es", protectedWordsCount(5), u"5 palabras protegidas"),
PIN("es", spellingsCount(1), u"1 grafía"),
PIN("es", spellingsCount(3), u"3 grafías"),
PIN("es", valuesCount(0), u"0 valores"),
PIN("es", valuesCount(1), u"1 valor"),
PIN("es", valuesCount(12), u"12 valores"),
PIN("es", valuesEachWithItsOwnPolicy(1), u"1 valor, cada uno con sus propias grafías y su propia política."),
PIN("es", valuesEachWithItsOwnPolicy(2), u"2 valores, cada uno con sus propias grafías y su propia política."),
PIN("es", hideNamed(l.passphrase()), u"Ocultar Frase de contraseña"),
PIN("es", showNamed(l.passphrase()), u"Mostrar Frase de contraseña"),
PIN("es", identityAndItsValuesAreRemoved(u"Cliente Nordstern"_s, l.valuesCount(1)),
    u"«Cliente Nordstern» se elimina de la bóveda junto con sus valores (1 valor). Los documentos ya protegidos "
    u"conservan sus marcadores; el próximo documento ya no reconocerá estos valores."),
PIN("es", doNotProtectAsKindScopeTaughtOn(l.kindPerson(), l.profileNamed(u"Nordstern"_s), l.taughtOnUnknown()),
    u"No proteger como Persona · Perfil: Nordstern · Enseñado: fecha desconocida"),

// Name review: the one forms say one in words.
PIN("es", moveNamesFromTo(1, u"Español"_s), u"Mover un nombre de Español a…"),
PIN("es", moveNamesFromTo(3, u"Español"_s), u"Mover 3 nombres de Español a…"),
PIN("es", namesGoWithItCount(1), u"Un nombre se va con ella. No se toca nada más."),
PIN("es", namesGoWithItCount(0), u"0 nombres se van con ella. No se toca nada más."),
PIN("es", namesToLookAtCount(1), u"1 nombre que revisar"),
PIN("es", namesToLookAtCount(11), u"11 nombres que revisar"),
PIN("es", pagesCountShort(0), u"0 páginas"),
PIN("es", pagesCountShort(1), u"1 página"),
PIN("es", placesCount(1), u"1 lugar"),
PIN("es", placesCount(2), u"2 lugares"),

// Chat and send sheet.
PIN("es", namesBelongToAnotherSession(1, u"Berg, Lind"_s),
    u"Un nombre de este intercambio pertenece a otra sesión y no se pudo restaurar: Berg, Lind."),
PIN("es", namesBelongToAnotherSession(2, u"Berg, Lind"_s),
    u"2 nombres de este intercambio pertenecen a otra sesión y no se pudieron restaurar: Berg, Lind."),
PIN("es", theseNamesAreThisSessions(l.sessionNumberNamed(4, u"Audit"_s)),
    u"Sesión 4 «Audit» · estos nombres son de esta sesión"),
PIN("es", sendToNamed(l.localAi()), u"Enviar a IA local"),
PIN("es", providerKeyThisRunOnly(), u"  (clave guardada solo mientras la aplicación esté abierta)"),

// Why sheet and the protected PDF; the one form of the identities left empty agrees with its count.
PIN("es", identitiesLeftHoldingNothing(1), u"1 identidad que se queda sin contenido"),
PIN("es", identitiesLeftHoldingNothing(2), u"2 identidades que se quedan sin contenido"),
PIN("es", protectedValuesCount(0), u"0 valores protegidos"),
PIN("es", protectedValuesCount(1), u"1 valor protegido"),
PIN("es", otherSpellingsCount(1), u"1 grafía más"),
PIN("es", otherSpellingsCount(2), u"2 grafías más"),
PIN("es", placesReplaced(1), u"1 lugar sustituido"),
PIN("es", placesReplaced(11), u"11 lugares sustituidos"),
PIN("es", valuesOfTheseKinds(0, l.noKindsAtAll()), u"0 valores (ninguno)"),
PIN("es", valuesOfTheseKinds(1, u"Persona ×1"_s), u"1 valor (Persona ×1)"),
PIN("es", valuesOfTheseKinds(4, u"Empresa ×1, Persona ×3"_s), u"4 valores (Empresa ×1, Persona ×3)"),

// Settings.
PIN("es", thisTranslationWasMadeWithAi(l.theCorrectionSubject(u"ES"_s)),
    u"Esta traducción se ha hecho con IA. Para señalar un error, escriba a support@marrowby.example "
    u"con el asunto «Translation (ES)»."),
PIN("es", theOneYouAreIn(u"3 mar 2026, 10:15"_s, l.oneExchange()),
    u"3 mar 2026, 10:15 · 1 intercambio · la sesión en la que trabaja"),
