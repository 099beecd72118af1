// The built-in system messages: what the disc, remote and save dialogs say, in every language,
// before any text table is loaded.
//
// The ids this program shows have their own texts below. The others (messages for storage
// devices and controller ports this console does not have, and a few spare labels) are never
// asked for; they hold a short neutral text so that no entry is ever empty.
//
// Canadian English follows the US row: the two English rows differ only where North America
// says "Wii Menu" for "Wii Menu Screen", and Canada says it as the US does.
#include <stddef.h>

#include "framework/ltext.h"

namespace Tarko_lib {

namespace {

// A text written here in UTF-8, stored in ISO-8859-1 as the game's fonts and text tables are.
// The conversion runs while compiling: a character without an ISO-8859-1 form stops the build.
template <size_t N>
struct Latin1 {
    // N counts the literal's closing zero, and a character takes at least as many bytes in UTF-8
    // as in ISO-8859-1, so the result fits. The bytes not written stay zero and end the string:
    // "Sì" has N = 4 (three bytes and the zero) and is stored as two characters and two zeros.
    char text[N] = {};
    // Taking the literal as an array reference lets the compiler deduce N from it; a pointer would
    // have lost the length. The constructor is not explicit about N, so Latin1{s} needs no
    // template argument.
    consteval Latin1(const char (&utf8)[N]) {
        // The write position falls one behind i with each two-byte character, so it never passes
        // it.
        size_t out = 0;
        // The test leaves out the closing zero, which the zeroed array already supplies. The step
        // is made in the body because a character takes one or two bytes.
        for (size_t i = 0; i + 1 < N;) {
            unsigned char c = (unsigned char)utf8[i];
            // Below 0x80 the two encodings are the same, so the byte is copied as it stands.
            if (c < 0x80) {
                text[out++] = (char)c;
                ++i;
            } else if ((c == 0xC2 || c == 0xC3) && i + 2 < N && ((unsigned char)utf8[i + 1] & 0xC0) == 0x80) {
                // The lead byte gives the top two bits and the next byte the low six. For "ü", C3
                // BC: 0xC3 & 0x1F is 3, shifted to 0xC0; 0xBC & 0x3F is 0x3C; together 0xFC. The
                // leads C2 and C3 cover exactly 0x80 to 0xFF, and the test on i + 2 keeps the
                // closing zero from being taken for a second byte.
                text[out++] = (char)(((c & 0x1F) << 6) | ((unsigned char)utf8[i + 1] & 0x3F));
                i += 2;
            } else {
                // Reaching a throw means the expression is no constant, which a consteval call
                // must be, so the compiler rejects the text; nothing is thrown while the game
                // runs. A typographic apostrophe (E2 80 99) ends here, which is why the texts use
                // the plain one.
                throw "a system message holds a character without an ISO-8859-1 form";
            }
        }
    }
};

// The text itself is the template argument, so each different text becomes one object that lives
// as long as the program, and its address can go into constant tables. Equal texts share that
// object: the German and Dutch "Ja" of message 44 are the same pointer. The text member must stay
// public, or Latin1 could no longer be a template argument.
template <Latin1 S>
inline constexpr auto kLatin1 = S;

// A string literal cannot be a template argument directly, so it is wrapped in a Latin1 first. The
// argument must be a literal; several in a row work too, since the compiler joins them before the
// template sees them.
#define L1(s) (kLatin1<Latin1{s}>.text)

// One message in the languages with texts of their own; US English says what UK English says
// except where kUSTexts has a text of its own.
struct Texts {
    // The rows below fill these fields by position, in the order English, French, Italian, German,
    // Spanish, Dutch. Two texts swapped in a row still compile and show in the wrong language.
    const char* uk;
    const char* fr;
    const char* it;
    const char* de;
    const char* es;
    const char* nl;
};

// One row of kMessages. The id alone decides where the texts go, so the order of the rows and the
// gaps between ids do not matter.
struct Message {
    // Used as an array index by buildTable, so it must lie from 0 to L_NUM_SYSTEM_MESSAGES - 1.
    // One outside that range stops the build, because the table is computed while compiling.
    int id;
    // Held by value: a row copies six pointers, which lets one shared constant stand in several
    // rows.
    Texts texts;
};

// The filler for ids without a row in kMessages, such as 77.
constexpr Texts kNotAvailable = {
    L1("Not available."),
    L1("Non disponible."),
    L1("Non disponibile."),
    L1("Nicht verfügbar."),
    L1("No disponible."),
    L1("Niet beschikbaar."),
};

// The first option of both automatic no-space dialogs (78 and 81), where choosing it gives up the
// request. Message 48 of the manual flow keeps its own row because its English is capitalised
// differently.
constexpr Texts kContinueWithoutSaving = {
    L1("Continue without saving"),
    L1("Continuer sans sauvegarder"),
    L1("Continua senza salvare"),
    L1("Ohne Speichern fortfahren"),
    L1("Continuar sin guardar"),
    L1("Doorgaan zonder op te slaan"),
};

// The second option of the same two dialogs (79 and 82). The US wording is set by id in kUSTexts,
// not here, so another id that takes this constant needs a row there as well.
constexpr Texts kReturnToMenu = {
    L1("Return to the Wii Menu Screen"),
    L1("Revenir au menu Wii"),
    L1("Torna al Menu Wii"),
    L1("Zum Wii-Menü zurückkehren"),
    L1("Volver al menú de Wii"),
    L1("Terug naar het Wii-menu"),
};

// The body under the titles "Load failed" (63) and "Save failed" (65). The manual flow shows it
// for whatever error the load or save gave; only the automatic flow picks its dialog by the error
// code.
constexpr Texts kCorruptFile = {
    L1("This file cannot be used becuase the data is corrupted"),
    L1("Ce fichier ne peut pas être utilisé car les données sont corrompues"),
    L1("Impossibile utilizzare questo file perché i dati sono danneggiati"),
    L1("Diese Datei kann nicht verwendet werden, da die Daten beschädigt sind"),
    L1("No se puede usar este archivo porque los datos están dañados"),
    L1("Dit bestand kan niet worden gebruikt omdat de gegevens beschadigd zijn"),
};

// The title of the progress dialogs 69 and 73. A manual load that finds no save file shows it too,
// while the banner is being written. The storage manager has a state of the same name; the two
// stay apart only while the files are compiled separately.
constexpr Texts kSaving = {
    L1("Saving"),
    L1("Sauvegarde"),
    L1("Salvataggio"),
    L1("Speichern"),
    L1("Guardando"),
    L1("Opslaan"),
};

// Shared by 83 (no blocks left) and 84 (no more files allowed): the storage manager tells the two
// limits apart, the player reads the same advice. Both dialogs have no title and no options, so
// the text has to say everything itself.
constexpr Texts kNoMoreSpace = {
    L1("There is no more available space in the Wii System Memory. Refer to the Wii Operations Manual for "
       "further information."),
    L1("Il n'y a plus d'espace disponible dans la mémoire de la console Wii. Consultez le mode d'emploi de la "
       "console Wii pour plus d'informations."),
    L1("Non c'è più spazio disponibile nella memoria della console Wii. Per ulteriori informazioni, consulta il "
       "manuale di istruzioni della console Wii."),
    L1("Im Wii-Systemspeicher ist kein Platz mehr frei. Weitere Informationen findest du in der "
       "Wii-Bedienungsanleitung."),
    L1("No queda espacio libre en la memoria de la consola Wii. Consulta el manual de instrucciones de la consola "
       "Wii para obtener más información."),
    L1("Er is geen ruimte meer vrij in het Wii-systeemgeheugen. Raadpleeg de Wii-handleiding voor meer informatie."),
};

// Option 87 of the corrupted-data dialog. Message 50 says the same in the manual flow, with "File"
// capitalised in English, and so has its own row.
constexpr Texts kDeleteFile = {
    L1("Delete file"),
    L1("Supprimer le fichier"),
    L1("Cancella file"),
    L1("Datei löschen"),
    L1("Borrar archivo"),
    L1("Bestand wissen"),
};

// The collection's name stays in its English form in each language here, unlike the save banner's
// title, which is translated.
constexpr Texts kInsertDisc = {
    L1("Please insert the QUORLIN COLLECTION Game Disc."),
    L1("Veuillez insérer le disque de jeu QUORLIN COLLECTION."),
    L1("Inserisci il disco di gioco di QUORLIN COLLECTION."),
    L1("Bitte lege die Disc von QUORLIN COLLECTION ein."),
    L1("Inserta el disco de QUORLIN COLLECTION."),
    L1("Plaats de disc van QUORLIN COLLECTION."),
};

// Each row needs all six texts: one left off the end compiles, but leaves a null pointer in the
// table for that language. The ids are the numbers used in the storage manager's kDialogs; its
// failed load, for example, takes title 63, body 64 and options 48 and 50.
constexpr Message kMessages[] = {
    // Option labels.
    {44, {L1("Yes"), L1("Oui"), L1("Sì"), L1("Ja"), L1("Sí"), L1("Ja")}},
    {45, {L1("No"), L1("Non"), L1("No"), L1("Nein"), L1("No"), L1("Nee")}},
    {46, {L1("OK"), L1("OK"), L1("OK"), L1("OK"), L1("OK"), L1("OK")}},
    {47, {L1("Cancel"), L1("Annuler"), L1("Annulla"), L1("Abbrechen"), L1("Cancelar"), L1("Annuleren")}},
    {48,
     {L1("Continue Without Saving"), L1("Continuer sans sauvegarder"), L1("Continua senza salvare"),
      L1("Ohne Speichern fortfahren"), L1("Continuar sin guardar"), L1("Doorgaan zonder op te slaan")}},
    {49,
     {L1("Retry"), L1("Réessayer"), L1("Riprova"), L1("Erneut versuchen"), L1("Reintentar"),
      L1("Opnieuw proberen")}},
    {50,
     {L1("Delete File"), L1("Supprimer le fichier"), L1("Cancella file"), L1("Datei löschen"),
      L1("Borrar archivo"), L1("Bestand wissen")}},
    {51,
     {L1("Overwrite"), L1("Écraser"), L1("Sovrascrivi"), L1("Überschreiben"), L1("Sobrescribir"),
      L1("Overschrijven")}},
    {52,
     {L1("Format"), L1("Formater"), L1("Formatta"), L1("Formatieren"), L1("Formatear"),
      L1("Formatteren")}},
    {53, {L1("Load"), L1("Charger"), L1("Carica"), L1("Laden"), L1("Cargar"), L1("Laden")}},
    {54, {L1("Save"), L1("Sauvegarder"), L1("Salva"), L1("Speichern"), L1("Guardar"), L1("Opslaan")}},

    // Saving to the console's internal memory.
    {59,
     {L1("There is no more available space in Wii system memory"),
      L1("Il n'y a plus d'espace disponible dans la mémoire de la console Wii"),
      L1("Non c'è più spazio disponibile nella memoria della console Wii"),
      L1("Im Wii-Systemspeicher ist kein Platz mehr frei"),
      L1("No queda espacio libre en la memoria de la consola Wii"),
      L1("Er is geen ruimte meer vrij in het Wii-systeemgeheugen")}},
    {60,
     {L1("Refer to the Wii operations manual for further information"),
      L1("Consultez le mode d'emploi de la console Wii pour plus d'informations"),
      L1("Per ulteriori informazioni, consulta il manuale di istruzioni della console Wii"),
      L1("Weitere Informationen findest du in der Wii-Bedienungsanleitung"),
      L1("Consulta el manual de instrucciones de la consola Wii para obtener más información"),
      L1("Raadpleeg de Wii-handleiding voor meer informatie")}},
    {61,
     {L1("Create failed"), L1("Échec de la création"), L1("Creazione non riuscita"),
      L1("Erstellen fehlgeschlagen"), L1("Error al crear"), L1("Aanmaken mislukt")}},
    {62,
     {L1("Unable to create save file on system memory, game cannot be saved"),
      L1("Impossible de créer le fichier de sauvegarde dans la mémoire de la console. La partie ne pourra pas "
         "être sauvegardée"),
      L1("Impossibile creare il file di salvataggio nella memoria della console. Non sarà possibile salvare la "
         "partita"),
      L1("Die Speicherdatei konnte im Systemspeicher nicht erstellt werden. Das Spiel kann nicht gespeichert "
         "werden"),
      L1("No se ha podido crear el archivo de guardado en la memoria de la consola. No se podrá guardar la "
         "partida"),
      L1("Er kan geen opslagbestand in het systeemgeheugen worden aangemaakt. Het spel kan niet worden "
         "opgeslagen")}},
    {63,
     {L1("Load failed"), L1("Échec du chargement"), L1("Caricamento non riuscito"),
      L1("Laden fehlgeschlagen"), L1("Error al cargar"), L1("Laden mislukt")}},
    {64, kCorruptFile},
    {65,
     {L1("Save failed"), L1("Échec de la sauvegarde"), L1("Salvataggio non riuscito"),
      L1("Speichern fehlgeschlagen"), L1("Error al guardar"), L1("Opslaan mislukt")}},
    {66, kCorruptFile},
    {69, kSaving},
    {70,
     {L1("Creating save file"), L1("Création du fichier de sauvegarde"),
      L1("Creazione del file di salvataggio"), L1("Speicherdatei wird erstellt"), L1("Creando archivo de guardado"),
      L1("Opslagbestand wordt aangemaakt")}},
    {71,
     {L1("Loading"), L1("Chargement"), L1("Caricamento"), L1("Laden"), L1("Cargando"), L1("Laden")}},
    {72,
     {L1("Loading game data"), L1("Chargement des données de jeu"), L1("Caricamento dei dati di gioco"),
      L1("Spieldaten werden geladen"), L1("Cargando datos de juego"), L1("Spelgegevens worden geladen")}},
    {73, kSaving},
    {74,
     {L1("Saving game data"), L1("Sauvegarde des données de jeu"), L1("Salvataggio dei dati di gioco"),
      L1("Spieldaten werden gespeichert"), L1("Guardando datos de juego"), L1("Spelgegevens worden opgeslagen")}},
    {76,
     {L1("There is not enough available space in the Wii System Memory. Create 1 block of free space by either "
         "moving data to an SD Card or deleting data on the Data Management Screen."),
      L1("Il n'y a pas assez d'espace libre dans la mémoire de la console Wii. Libérez 1 bloc en déplaçant des "
         "données vers une carte SD ou en effaçant des données dans l'écran de gestion des données."),
      L1("Lo spazio disponibile nella memoria della console Wii non è sufficiente. Libera 1 blocco spostando dati "
         "su una scheda SD o cancellando dati nella schermata di gestione dati."),
      L1("Im Wii-Systemspeicher ist nicht genügend Platz frei. Schaffe 1 freien Block, indem du Daten auf eine "
         "SD-Karte verschiebst oder in der Datenverwaltung Daten löschst."),
      L1("No hay suficiente espacio libre en la memoria de la consola Wii. Libera 1 bloque moviendo datos a una "
         "tarjeta SD o borrando datos en la pantalla de gestión de datos."),
      L1("Er is niet genoeg ruimte vrij in het Wii-systeemgeheugen. Maak 1 blok vrij door gegevens naar een "
         "SD-kaart te verplaatsen of door gegevens te wissen in het scherm Gegevensbeheer.")}},
    {78, kContinueWithoutSaving},
    {79, kReturnToMenu},
    {80,
     {L1("There is not enough available space in the Wii System Memory. Either move data to an SD Card or delete "
         "data on the Data Management Screen."),
      L1("Il n'y a pas assez d'espace libre dans la mémoire de la console Wii. Déplacez des données vers une "
         "carte SD ou effacez des données dans l'écran de gestion des données."),
      L1("Lo spazio disponibile nella memoria della console Wii non è sufficiente. Sposta dati su una scheda SD o "
         "cancella dati nella schermata di gestione dati."),
      L1("Im Wii-Systemspeicher ist nicht genügend Platz frei. Verschiebe Daten auf eine SD-Karte oder lösche "
         "Daten in der Datenverwaltung."),
      L1("No hay suficiente espacio libre en la memoria de la consola Wii. Mueve datos a una tarjeta SD o borra "
         "datos en la pantalla de gestión de datos."),
      L1("Er is niet genoeg ruimte vrij in het Wii-systeemgeheugen. Verplaats gegevens naar een SD-kaart of wis "
         "gegevens in het scherm Gegevensbeheer.")}},
    {81, kContinueWithoutSaving},
    {82, kReturnToMenu},
    {83, kNoMoreSpace},
    {84, kNoMoreSpace},
    {85,
     {L1("This data is corrupted and cannot be used."),
      L1("Ces données sont corrompues et ne peuvent pas être utilisées."),
      L1("Questi dati sono danneggiati e non possono essere utilizzati."),
      L1("Diese Daten sind beschädigt und können nicht verwendet werden."),
      L1("Estos datos están dañados y no se pueden usar."),
      L1("Deze gegevens zijn beschadigd en kunnen niet worden gebruikt.")}},
    {86,
     {L1("Continue without saving/loading"), L1("Continuer sans sauvegarder/charger"),
      L1("Continua senza salvare/caricare"), L1("Ohne Speichern/Laden fortfahren"), L1("Continuar sin guardar/cargar"),
      L1("Doorgaan zonder opslaan/laden")}},
    {87, kDeleteFile},
    {88,
     {L1("The Wii System Memory has been corrupted. Refer to the Wii Operations Manual for further instructions."),
      L1("La mémoire de la console Wii est endommagée. Consultez le mode d'emploi de la console Wii pour connaître "
         "la marche à suivre."),
      L1("La memoria della console Wii è danneggiata. Per sapere come procedere, consulta il manuale di istruzioni "
         "della console Wii."),
      L1("Der Wii-Systemspeicher ist beschädigt. Weitere Hinweise findest du in der Wii-Bedienungsanleitung."),
      L1("La memoria de la consola Wii está dañada. Consulta el manual de instrucciones de la consola Wii para "
         "saber cómo proceder."),
      L1("Het Wii-systeemgeheugen is beschadigd. Raadpleeg de Wii-handleiding voor verdere instructies.")}},
    {91,
     {L1("Could not write to/read from Wii System Memory. For details, please read the Wii Operations Manual."),
      L1("Impossible d'écrire dans la mémoire de la console Wii ou de la lire. Pour plus de détails, veuillez "
         "consulter le mode d'emploi de la console Wii."),
      L1("Impossibile scrivere o leggere dati nella memoria della console Wii. Per maggiori dettagli, consulta il "
         "manuale di istruzioni della console Wii."),
      L1("Der Wii-Systemspeicher konnte nicht beschrieben oder gelesen werden. Näheres dazu findest du in der "
         "Wii-Bedienungsanleitung."),
      L1("No se ha podido leer ni escribir en la memoria de la consola Wii. Para más detalles, consulta el manual "
         "de instrucciones de la consola Wii."),
      L1("Het Wii-systeemgeheugen kon niet worden beschreven of gelezen. Raadpleeg de Wii-handleiding voor meer "
         "details.")}},

    // The remote.
    {101,
     {L1("Communications with the Wii Remote have been interrupted."),
      L1("La communication avec la télécommande Wii a été interrompue."),
      L1("La comunicazione con il telecomando Wii è stata interrotta."),
      L1("Die Verbindung zur Wii-Fernbedienung wurde unterbrochen."),
      L1("Se ha interrumpido la comunicación con el mando de Wii."),
      L1("De verbinding met de Wii-afstandsbediening is verbroken.")}},

    // The disc.
    {103, kInsertDisc},
    {104, kInsertDisc},
    {105,
     {L1("The Game Disc could not be read. Please read the Wii Operations Manual for more information."),
      L1("Impossible de lire le disque de jeu. Veuillez consulter le mode d'emploi de la console Wii pour plus "
         "d'informations."),
      L1("Impossibile leggere il disco di gioco. Per ulteriori informazioni, consulta il manuale di istruzioni "
         "della console Wii."),
      L1("Die Disc konnte nicht gelesen werden. Weitere Informationen findest du in der Wii-Bedienungsanleitung."),
      L1("No se ha podido leer el disco de juego. Consulta el manual de instrucciones de la consola Wii para "
         "obtener más información."),
      L1("De disc kan niet worden gelezen. Raadpleeg de Wii-handleiding voor meer informatie.")}},

    // Answers.
    {127, {L1("YES"), L1("OUI"), L1("SÌ"), L1("JA"), L1("SÍ"), L1("JA")}},
    {128, {L1("NO"), L1("NON"), L1("NO"), L1("NEIN"), L1("NO"), L1("NEE")}},

    // Returning to the console's menu.
    {143,
     {L1("Are you sure you want to return to the Wii Menu Screen?"),
      L1("Voulez-vous vraiment revenir au menu Wii ?"),
      L1("Vuoi davvero tornare al Menu Wii?"),
      L1("Möchtest du wirklich zum Wii-Menü zurückkehren?"),
      L1("¿Seguro que quieres volver al menú de Wii?"),
      L1("Weet je zeker dat je wilt terugkeren naar het Wii-menu?")}},
    {144,
     {L1("(All unsaved data will be lost)"),
      L1("(Toutes les données non sauvegardées seront perdues)"),
      L1("(Tutti i dati non salvati andranno persi)"),
      L1("(Alle nicht gespeicherten Daten gehen verloren)"),
      L1("(Se perderán todos los datos no guardados)"),
      L1("(Alle niet-opgeslagen gegevens gaan verloren)")}},
};

// One message whose North American wording differs; the text replaces the UK one for both US and
// Canadian English.
struct USText {
    // The same range holds as for Message::id. The other languages still come from the row in
    // kMessages, so an id given only here would read "Not available." in UK English.
    int id;
    const char* text;
};

// A message that names the "Wii Menu Screen" in its UK text needs a row here. Messages 79 and 82
// share their texts above but are listed one by one, since the replacement goes by id.
constexpr USText kUSTexts[] = {
    {79, L1("Return to the Wii Menu")},
    {82, L1("Return to the Wii Menu")},
    {143, L1("Are you sure you want to return to the Wii Menu?")},
};

// Builds the table in layers: the filler for each id, the rows of kMessages over it, then the US
// wording over a copy of the English column. The result is spread out by language. Each layer
// overwrites the one before, so their order must stay.
constexpr std::array<const char*, L_NUM_LANGUAGES * L_NUM_SYSTEM_MESSAGES> buildTable() {
    // Left without values here, which a constant evaluation allows as long as nothing is read
    // first; the next line fills each entry.
    Texts byId[L_NUM_SYSTEM_MESSAGES];
    for (Texts& t : byId) t = kNotAvailable;
    // If an id stood in two rows, the later row would win without any message from the compiler.
    for (const Message& m : kMessages) byId[m.id] = m.texts;
    // A separate column, so that the North American wording never changes the UK texts.
    const char* us[L_NUM_SYSTEM_MESSAGES];
    // Copied only after kMessages has been laid in; earlier, the US column would hold the filler.
    for (int id = 0; id < L_NUM_SYSTEM_MESSAGES; ++id) us[id] = byId[id].uk;
    for (const USText& u : kUSTexts) us[u.id] = u.text;

    // Starts out as null pointers. A language added to the enumeration shows nothing but nulls
    // until it gets its own line in the loop below.
    std::array<const char*, L_NUM_LANGUAGES * L_NUM_SYSTEM_MESSAGES> table = {};
    // All messages of one language lie together: message 79 of language 2 is at 2 *
    // L_NUM_SYSTEM_MESSAGES + 79, and a reader of the table must count the same way. The return
    // type is written out because the lambda would otherwise give back a copy of the pointer,
    // which cannot be assigned to.
    auto at = [&table](int language, int id) -> const char*& { return table[language * L_NUM_SYSTEM_MESSAGES + id]; };
    for (int id = 0; id < L_NUM_SYSTEM_MESSAGES; ++id) {
        const Texts& t = byId[id];
        // Plain ASCII, so it needs no conversion. Each id gets the same text, which makes an unset
        // language easy to see on the screen.
        at(L_LANGUAGE_NONE, id) = "NO LANGUAGE SET";
        at(L_LANGUAGE_UK_ENGLISH, id) = t.uk;
        at(L_LANGUAGE_US_ENGLISH, id) = us[id];
        // Takes the US column, replacements included, so a change in kUSTexts reaches both.
        at(L_LANGUAGE_CANADIAN_ENGLISH, id) = us[id];
        at(L_LANGUAGE_FRENCH, id) = t.fr;
        at(L_LANGUAGE_ITALIAN, id) = t.it;
        at(L_LANGUAGE_GERMAN, id) = t.de;
        at(L_LANGUAGE_SPANISH, id) = t.es;
        at(L_LANGUAGE_DUTCH, id) = t.nl;
    }
    // The entries point to literals and kLatin1 objects, not to the local arrays, so they stay
    // valid after the return.
    return table;
}

} // namespace

// Computed while compiling, so the messages are ready before any start-up code runs and need no
// loading; a bad id or an unconvertible character shows up as a build error here.
constexpr std::array<const char*, L_NUM_LANGUAGES * L_NUM_SYSTEM_MESSAGES> SYSTEM_MESSAGES = buildTable();

} // namespace Tarko_lib
