<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BenchCore</name>
    <message>
        <source>The file &quot;%1&quot; is incomplete or damaged; the settings it held up to that point have been loaded.</source>
        <translation>Die Datei „%1“ ist unvollständig oder beschädigt; die Einstellungen bis zu dieser Stelle wurden geladen.</translation>
    </message>
    <message>
        <source>It could not be kept aside (%1) and is replaced when the program closes.</source>
        <translation>Sie konnte nicht beiseitegelegt werden (%1) und wird beim Beenden des Programms ersetzt.</translation>
    </message>
    <message>
        <source>It has been kept as &quot;%1&quot;; &quot;%2&quot; is written anew when the program closes.</source>
        <translation>Sie wurde als „%1“ aufbewahrt; „%2“ wird beim Beenden des Programms neu geschrieben.</translation>
    </message>
    <message>
        <source>A GO/NG run cannot start while there is no link to the instrument. Start it once the instrument answers.</source>
        <translation>Ein GO/NG-Lauf kann nicht starten, solange keine Verbindung zum Gerät besteht. Starten Sie ihn, sobald das Gerät antwortet.</translation>
    </message>
</context>
<context>
    <name>ChannelTabs</name>
    <message>
        <source>The channel whose voltage and current are set</source>
        <translation>Der Kanal, dessen Spannung und Strom eingestellt werden</translation>
    </message>
</context>
<context>
    <name>DataFolderLock</name>
    <message>
        <source>The data folder %1 cannot be locked; a second psu-control on it would not be noticed.</source>
        <translation>Der Datenordner %1 kann nicht gesperrt werden; ein zweites psu-control darauf würde nicht bemerkt.</translation>
    </message>
    <message>
        <source>psu-control already runs on the data folder %1 (process %2 on %3).</source>
        <translation>psu-control läuft bereits auf dem Datenordner %1 (Prozess %2 auf %3).</translation>
    </message>
    <message>
        <source>psu-control already runs on the data folder %1.</source>
        <translation>psu-control läuft bereits auf dem Datenordner %1.</translation>
    </message>
    <message>
        <source>Only one program at a time may use a data folder, since both would write its settings, recordings and results. Close the other program first.</source>
        <translation>Ein Datenordner kann nur von einem Programm zugleich benutzt werden, da beide seine Einstellungen, Aufzeichnungen und Ergebnisse schreiben würden. Schließen Sie zuerst das andere Programm.</translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>„%1“ kann nicht in „%2“ umbenannt werden: %3</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; to the disk: %2</source>
        <translation>„%1“ kann nicht auf den Datenträger gesichert werden: %2</translation>
    </message>
    <message>
        <source>Cannot save the folder &quot;%1&quot; to the disk: %2</source>
        <translation>Der Ordner „%1“ kann nicht auf den Datenträger gesichert werden: %2</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>This has happened %1 times since this message appeared, the last time at %2.</source>
        <translation>Das ist seit dieser Meldung %1-mal geschehen, zuletzt um %2.</translation>
    </message>
</context>
<context>
    <name>FileWriter</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>FrozenColumns</name>
    <message>
        <source>Step and channel of each row</source>
        <translation>Schritt und Kanal jeder Zeile</translation>
    </message>
</context>
<context>
    <name>GoNGHistory</name>
    <message>
        <source>On their way to %1</source>
        <translation>Unterwegs zu %1</translation>
    </message>
</context>
<context>
    <name>GoNGReport</name>
    <message>
        <source>Cannot print the report with the template &quot;%1&quot;: %2</source>
        <translation>Der Bericht mit der Vorlage „%1“ kann nicht gedruckt werden: %2</translation>
    </message>
    <message>
        <source>Cannot print the report of the table &quot;%1&quot;: %2</source>
        <translation>Der Bericht der Tabelle „%1“ kann nicht gedruckt werden: %2</translation>
    </message>
</context>
<context>
    <name>GoNGResultStore</name>
    <message>
        <source>Cannot record the GO/NG results in &quot;%1&quot;: %2</source>
        <translation>Die GO/NG-Ergebnisse können nicht in „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The recorder name &quot;%1&quot; is not a valid file name; the GO/NG results were not recorded.</source>
        <translation>Der Protokollname „%1“ ist kein gültiger Dateiname; die GO/NG-Ergebnisse wurden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>GoNGRunner</name>
    <message>
        <source>The GO/NG run was stopped at %1. Nothing of it was recorded.</source>
        <translation>Der GO/NG-Lauf wurde bei %1 abgebrochen. Von ihm wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>The GO/NG run has ended, but no current was measured at the setting of step %1 (the link to the instrument was silent or out of step). The channels judged in those steps are recorded as NoPass without a measured current.</source>
        <translation>Der GO/NG-Lauf ist beendet, aber beim Sollwert von Schritt %1 wurde kein Strom gemessen (die Verbindung zum Gerät schwieg oder war aus dem Takt). Die in diesen Schritten bewerteten Kanäle werden ohne Messwert als NoPass gespeichert.</translation>
    </message>
    <message>
        <source>its setting &quot;%1&quot; was not taken: %2</source>
        <translation>sein Sollwert „%1“ wurde nicht übernommen: %2</translation>
    </message>
    <message>
        <source>the link to the instrument was lost: %1</source>
        <translation>die Verbindung zum Gerät ging verloren: %1</translation>
    </message>
    <message>
        <source>step %1</source>
        <translation>Schritt %1</translation>
    </message>
    <message>
        <source>step %1: %2</source>
        <translation>Schritt %1: %2</translation>
    </message>
</context>
<context>
    <name>GoNGTableBrowser</name>
    <message>
        <source>Cannot write to the table &quot;%1&quot;: %2</source>
        <translation>In die Tabelle „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot read the table &quot;%1&quot;: %2</source>
        <translation>Die Tabelle „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The table &quot;%1&quot; has been changed by another program since it was shown, so the change was not written. The table is shown again as it is now.</source>
        <translation>Die Tabelle „%1“ wurde seit der Anzeige von einem anderen Programm geändert, daher wurde die Änderung nicht geschrieben. Die Tabelle wird neu angezeigt, wie sie jetzt ist.</translation>
    </message>
    <message>
        <source>Cannot show the table &quot;%1&quot;: %2</source>
        <translation>Die Tabelle „%1“ kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>it is a folder, not a table file</source>
        <translation>es ist ein Ordner, keine Tabellendatei</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot write row %1, column %2 of the sheet: %3</source>
        <translation>Zeile %1, Spalte %2 des Tabellenblatts kann nicht geschrieben werden: %3</translation>
    </message>
    <message>
        <source>Cannot keep the workbook folder in &quot;%1&quot;: the file cannot be written</source>
        <translation>Der Arbeitsmappen-Ordner kann nicht in „%1“ gespeichert werden: die Datei lässt sich nicht schreiben</translation>
    </message>
</context>
<context>
    <name>HistoryController</name>
    <message>
        <source>History</source>
        <translation>Historie</translation>
    </message>
</context>
<context>
    <name>HistoryDatabase</name>
    <message>
        <source>GO/NG run history in %1: %2</source>
        <translation>GO/NG-Laufhistorie in %1: %2</translation>
    </message>
    <message>
        <source>its tables are of version %1, which this program (version %2) does not know</source>
        <translation>ihre Tabellen haben die Version %1, die dieses Programm (Version %2) nicht kennt</translation>
    </message>
</context>
<context>
    <name>HistoryModels</name>
    <message>
        <source>Started</source>
        <translation>Begonnen</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Recorder name</source>
        <translation>Protokollname</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Arbeitsplatz</translation>
    </message>
    <message>
        <source>Run id</source>
        <translation>Lauf-ID</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Läufe</translation>
    </message>
    <message>
        <source>Judged</source>
        <translation>Bewertet</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>Bestanden</translation>
    </message>
    <message>
        <source>Yield (%)</source>
        <translation>Ausbeute (%)</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Setting (V)</source>
        <translation>Soll (V)</translation>
    </message>
    <message>
        <source>Measured (A)</source>
        <translation>Ist (A)</translation>
    </message>
    <message>
        <source>Max (A)</source>
        <translation>Max (A)</translation>
    </message>
    <message>
        <source>Min (A)</source>
        <translation>Min (A)</translation>
    </message>
</context>
<context>
    <name>HistoryServerDialog</name>
    <message>
        <source>On this computer (db/History.db)</source>
        <translation>Auf diesem Rechner (db/History.db)</translation>
    </message>
    <message>
        <source>On a PostgreSQL server shared by many benches</source>
        <translation>Auf einem PostgreSQL-Server, den viele Prüfplätze teilen</translation>
    </message>
    <message>
        <source>Host name or address of the server</source>
        <translation>Hostname oder Adresse des Servers</translation>
    </message>
    <message>
        <source>Database on the server</source>
        <translation>Datenbank auf dem Server</translation>
    </message>
    <message>
        <source>User name on the server; empty for the login name</source>
        <translation>Benutzername auf dem Server; leer für den Anmeldenamen</translation>
    </message>
    <message>
        <source>For this session only; never saved. Empty: the password file ~/.pgpass or the session&apos;s password</source>
        <translation>Nur für diese Sitzung; wird nie gespeichert. Leer: die Passwortdatei ~/.pgpass oder das Passwort der Sitzung</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>GO/NG Run History</source>
        <translation>GO/NG-Laufhistorie</translation>
    </message>
    <message>
        <source>Port of the server</source>
        <translation>Port des Servers</translation>
    </message>
    <message>
        <source>Whether the connection is encrypted and the server&apos;s certificate checked</source>
        <translation>Ob die Verbindung verschlüsselt und das Zertifikat des Servers geprüft wird</translation>
    </message>
    <message>
        <source>the login name</source>
        <translation>der Anmeldename</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Datenbank:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Benutzer:</translation>
    </message>
    <message>
        <source>TLS mode:</source>
        <translation>TLS-Modus:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Kept for this session only, never saved.
Left empty, the password file ~/.pgpass gives it.</source>
        <translation>Gilt nur für diese Sitzung und wird nie gespeichert.
Bleibt es leer, kommt es aus der Passwortdatei ~/.pgpass.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinde...</translation>
    </message>
    <message>
        <source>Connected.</source>
        <translation>Verbunden.</translation>
    </message>
    <message>
        <source>The history server wants a password (%1).
Password for this session:</source>
        <translation>Der Server der Historie verlangt ein Passwort (%1).
Passwort für diese Sitzung:</translation>
    </message>
</context>
<context>
    <name>HistorySettings</name>
    <message>
        <source>Cannot write the history settings &quot;%1&quot;.</source>
        <translation>Die Einstellungen der Historie „%1“ können nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>the file %1</source>
        <translation>Datei %1</translation>
    </message>
    <message>
        <source>%1 on %2:%3</source>
        <translation>%1 auf %2:%3</translation>
    </message>
</context>
<context>
    <name>HistoryStatusNote</name>
    <message>
        <source>1 GO/NG run waits for the history</source>
        <translation>1 GO/NG-Lauf wartet auf die Historie</translation>
    </message>
    <message>
        <source>%1 GO/NG runs wait for the history</source>
        <translation>%1 GO/NG-Läufe warten auf die Historie</translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Runs, stopped runs, judged and passed runs and the yield per recorder name</source>
        <translation>Läufe, abgebrochene, bewertete und bestandene Läufe und die Ausbeute je Protokollname</translation>
    </message>
    <message>
        <source>The runs the filters take, latest first</source>
        <translation>Die Läufe, die die Filter durchlassen, neueste zuerst</translation>
    </message>
    <message>
        <source>The rows of the run picked above</source>
        <translation>Die Zeilen des oben gewählten Laufs</translation>
    </message>
    <message>
        <source>Counts and yield</source>
        <translation>Anzahlen und Ausbeute</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Läufe</translation>
    </message>
    <message>
        <source>Rows of the run</source>
        <translation>Zeilen des Laufs</translation>
    </message>
    <message>
        <source>Runs started at or after this time</source>
        <translation>Läufe, die zu oder nach dieser Zeit begannen</translation>
    </message>
    <message>
        <source>Runs started before this time</source>
        <translation>Läufe, die vor dieser Zeit begannen</translation>
    </message>
    <message>
        <source>Exactly this recorder name; empty for all</source>
        <translation>Genau dieser Protokollname; leer für alle</translation>
    </message>
    <message>
        <source>Exactly this serial number; empty for all</source>
        <translation>Genau diese Seriennummer; leer für alle</translation>
    </message>
    <message>
        <source>Passed, failed or stopped runs only</source>
        <translation>Nur bestandene, nicht bestandene oder abgebrochene Läufe</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Verdict:</source>
        <translation>Urteil:</translation>
    </message>
    <message>
        <source>Recorder name:</source>
        <translation>Protokollname:</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Exports the runs the filters take</source>
        <translation>Exportiert die Läufe, die die Filter durchlassen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Server...</source>
        <translation>Server...</translation>
    </message>
    <message>
        <source>Searching %1...</source>
        <translation>Durchsuche %1...</translation>
    </message>
    <message>
        <source>1 run in %1</source>
        <translation>1 Lauf in %1</translation>
    </message>
    <message>
        <source>%1 runs in %2</source>
        <translation>%1 Läufe in %2</translation>
    </message>
    <message>
        <source>Reading the runs for the export: %1 of %2</source>
        <translation>Lese die Läufe für den Export: %1 von %2</translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation>Export abgebrochen.</translation>
    </message>
    <message>
        <source>%1 runs exported.</source>
        <translation>%1 Läufe exportiert.</translation>
    </message>
    <message>
        <source>(1 run waits to be stored and is not shown)</source>
        <translation>(1 Lauf wartet auf das Speichern und wird nicht angezeigt)</translation>
    </message>
    <message>
        <source>(%1 runs wait to be stored and are not shown)</source>
        <translation>(%1 Läufe warten auf das Speichern und werden nicht angezeigt)</translation>
    </message>
    <message>
        <source>Searching %1: waiting %2 s for an answer...</source>
        <translation>Durchsuche %1: warte %2 s auf eine Antwort...</translation>
    </message>
</context>
<context>
    <name>Instrument</name>
    <message>
        <source>the instrument refused it</source>
        <translation>das Gerät hat ihn abgelehnt</translation>
    </message>
    <message>
        <source>the instrument did not answer it</source>
        <translation>das Gerät hat ihn nicht beantwortet</translation>
    </message>
    <message>
        <source>its replies could not be told from stray lines</source>
        <translation>seine Antworten ließen sich nicht von verirrten Zeilen unterscheiden</translation>
    </message>
    <message>
        <source>the connection to the instrument was made anew</source>
        <translation>die Verbindung zum Gerät wurde neu aufgebaut</translation>
    </message>
    <message>
        <source>identity (the power type)</source>
        <translation>Identität (Gerätetyp)</translation>
    </message>
    <message>
        <source>output state</source>
        <translation>Ausgangszustand</translation>
    </message>
    <message>
        <source>selected channel</source>
        <translation>gewählter Kanal</translation>
    </message>
    <message>
        <source>voltage set-points</source>
        <translation>Spannungssollwerte</translation>
    </message>
    <message>
        <source>current set-points</source>
        <translation>Stromsollwerte</translation>
    </message>
    <message>
        <source>%1 The instrument&apos;s %2 could not be read: %3 was given up, %4.</source>
        <translation>%1 Vom Gerät nicht lesbar: %2; %3 wurde aufgegeben, %4.</translation>
    </message>
</context>
<context>
    <name>MainToolBar</name>
    <message>
        <source>Record</source>
        <translation>Aufzeichnen</translation>
    </message>
    <message>
        <source>Record every reading to a file in the recordings folder; the arrow offers the recording settings</source>
        <translation>Jede Messung in eine Datei im Aufzeichnungsordner schreiben; der Pfeil bietet die Aufzeichnungseinstellungen</translation>
    </message>
    <message>
        <source>Recording Settings...</source>
        <translation>Aufzeichnungseinstellungen...</translation>
    </message>
    <message>
        <source>Open Recordings Folder</source>
        <translation>Aufzeichnungsordner öffnen</translation>
    </message>
</context>
<context>
    <name>OutputGroup</name>
    <message>
        <source>Output on or off</source>
        <translation>Ausgang ein oder aus</translation>
    </message>
</context>
<context>
    <name>PagedReport</name>
    <message>
        <source>the table has been changed by another program since the report was made</source>
        <translation>die Tabelle wurde seit dem Erstellen des Berichts von einem anderen Programm geändert</translation>
    </message>
</context>
<context>
    <name>PlotDataFile</name>
    <message>
        <source>&quot;%1&quot; holds voltages and &quot;%2&quot; currents: only files of the same quantity are shown together.</source>
        <translation>„%1“ enthält Spannungen und „%2“ Ströme: nur Dateien derselben Größe werden zusammen angezeigt.</translation>
    </message>
    <message>
        <source>The other file is shown.</source>
        <translation>Die andere Datei wird angezeigt.</translation>
    </message>
    <message>
        <source>The other %1 files are shown.</source>
        <translation>Die anderen %1 Dateien werden angezeigt.</translation>
    </message>
    <message>
        <source>1 column</source>
        <translation>1 Spalte</translation>
    </message>
    <message>
        <source>%1 columns</source>
        <translation>%1 Spalten</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, line %2: %3</source>
        <translation>„%1“, Zeile %2: %3</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is not a regular file.</source>
        <translation>„%1“ kann nicht gelesen werden: es ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>the line is longer than %1 characters</source>
        <translation>die Zeile ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>this is no plot data file: the line naming the columns is missing</source>
        <translation>das ist keine Diagrammdatendatei: die Zeile mit den Spaltennamen fehlt</translation>
    </message>
    <message>
        <source>%1 where %2 are expected</source>
        <translation>%1 statt der erwarteten %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time of the form 2026-12-13T01:02:03.456+01:00</source>
        <translation>„%1“ ist keine Zeit der Form 2026-12-13T01:02:03.456+01:00</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in column %2 is no number</source>
        <translation>„%1“ in Spalte %2 ist keine Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends in the middle of line %2, as a file does that a crash or a full disk cut short: that line was left out, the lines before it are shown.</source>
        <translation>„%1“ endet mitten in Zeile %2, wie eine Datei, die ein Absturz oder ein voller Datenträger abgeschnitten hat: diese Zeile wurde weggelassen, die Zeilen davor werden angezeigt.</translation>
    </message>
    <message>
        <source>the time lies before the line above</source>
        <translation>die Zeit liegt vor der der Zeile darüber</translation>
    </message>
    <message>
        <source>1 row was left out of the view (line %1): its time lies before that of a row shown before it</source>
        <translation>1 Zeile wurde aus der Ansicht weggelassen (Zeile %1): ihre Zeit liegt vor der einer zuvor angezeigten Zeile</translation>
    </message>
    <message>
        <source>%1 rows were left out of the view (lines %2): their times lie before those of rows shown before them</source>
        <translation>%1 Zeilen wurden aus der Ansicht weggelassen (Zeilen %2): ihre Zeiten liegen vor denen zuvor angezeigter Zeilen</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2, as after a clock set back or where files overlap. The file is unchanged.</source>
        <translation>„%1“: %2, wie nach einer zurückgestellten Uhr oder wo sich Dateien überlappen. Die Datei bleibt unverändert.</translation>
    </message>
</context>
<context>
    <name>ProgramRunner</name>
    <message>
        <source>step %1 of pass %2</source>
        <translation>Schritt %1 von Durchlauf %2</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>Recording has stopped: %1
What was recorded up to then is kept in &quot;%2&quot;.</source>
        <translation>Die Aufzeichnung wurde angehalten: %1
Das bis dahin Aufgezeichnete bleibt in „%2“ erhalten.</translation>
    </message>
</context>
<context>
    <name>RecordingFiles</name>
    <message>
        <source>the folder is read-only</source>
        <translation>der Ordner ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>das Speicherkontingent ist aufgebraucht</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>it is no folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>the limit on the size of files leaves no room for one</source>
        <translation>die Grenze für Dateigrößen lässt keinen Platz für eine Datei</translation>
    </message>
    <message>
        <source>every file name of this second is taken</source>
        <translation>jeder Dateiname dieser Sekunde ist vergeben</translation>
    </message>
    <message>
        <source>the new file could not be given its name</source>
        <translation>die neue Datei konnte nicht benannt werden</translation>
    </message>
    <message>
        <source>No recording file could be made in &quot;%1&quot;: the folder cannot be created.</source>
        <translation>In „%1“ konnte keine Aufzeichnungsdatei angelegt werden: Der Ordner kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>No recording file could be made in &quot;%1&quot;: %2.</source>
        <translation>In „%1“ konnte keine Aufzeichnungsdatei angelegt werden: %2.</translation>
    </message>
</context>
<context>
    <name>RecordingPanel</name>
    <message>
        <source>Recording status</source>
        <translation>Status der Aufzeichnung</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufzeichnung</translation>
    </message>
    <message>
        <source>Recording %1, %2</source>
        <translation>Aufzeichnung %1, %2</translation>
    </message>
    <message>
        <source>Recording stopped: %1</source>
        <translation>Aufzeichnung angehalten: %1</translation>
    </message>
</context>
<context>
    <name>RecordingSettingsDialog</name>
    <message>
        <source>Every reading</source>
        <translation>Jede Messung</translation>
    </message>
    <message>
        <source>One row every</source>
        <translation>Eine Zeile alle</translation>
    </message>
    <message>
        <source>Recording Settings</source>
        <translation>Aufzeichnungseinstellungen</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Seconds between rows</source>
        <translation>Sekunden zwischen den Zeilen</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>New file after this size</source>
        <translation>Neue Datei ab dieser Größe</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>New file at midnight and after</source>
        <translation>Neue Datei um Mitternacht und nach</translation>
    </message>
    <message>
        <source>Recordings folder</source>
        <translation>Aufzeichnungsordner</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>ReportPageView</name>
    <message>
        <source>Pages of the report</source>
        <translation>Seiten des Berichts</translation>
    </message>
</context>
<context>
    <name>ReportPreview</name>
    <message>
        <source>Page number</source>
        <translation>Seitennummer</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorige</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Page Setup...</source>
        <translation>Seite einrichten...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Als PDF speichern...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>Cannot print the report: the printer cannot be opened</source>
        <translation>Der Bericht kann nicht gedruckt werden: der Drucker lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>Printing the report...</source>
        <translation>Drucke den Bericht...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Printing page %1 of %2...</source>
        <translation>Drucke Seite %1 von %2...</translation>
    </message>
    <message>
        <source>The table changed while the report was printed, so the printing was ended. Print it again to print the table as it is now.</source>
        <translation>Die Tabelle hat sich während des Druckens geändert, daher wurde der Druck beendet. Drucken Sie erneut, um die Tabelle in ihrem jetzigen Stand zu drucken.</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Als PDF speichern</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;</source>
        <translation>„%1“ kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>ReportRenderer</name>
    <message>
        <source>line %1: there is no value named &quot;%2&quot;</source>
        <translation>Zeile %1: es gibt keinen Wert namens „%2“</translation>
    </message>
</context>
<context>
    <name>ReportTemplate</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>&quot;{{&quot; without a name and &quot;}}&quot;</source>
        <translation>„{{“ ohne Namen und „}}“</translation>
    </message>
    <message>
        <source>repeat=&quot;%1&quot;: only repeat=&quot;rows&quot; is known</source>
        <translation>repeat=&quot;%1&quot;: nur repeat=&quot;rows&quot; ist bekannt</translation>
    </message>
    <message>
        <source>a second row element; a template has one at most</source>
        <translation>ein zweites Zeilenelement; eine Vorlage hat höchstens eines</translation>
    </message>
    <message>
        <source>page=&quot;%1&quot;: only page=&quot;header&quot; and page=&quot;footer&quot; are known</source>
        <translation>page=&quot;%1&quot;: nur page=&quot;header&quot; und page=&quot;footer&quot; sind bekannt</translation>
    </message>
    <message>
        <source>a second page %1; a template has one at most</source>
        <translation>ein zweites page %1; eine Vorlage hat höchstens eines</translation>
    </message>
    <message>
        <source>object=&quot;&quot;: a report object needs a name</source>
        <translation>object=&quot;&quot;: ein Berichtsobjekt braucht einen Namen</translation>
    </message>
    <message>
        <source>a page header or footer cannot hold the row element</source>
        <translation>eine Kopf- oder Fußzeile kann das Zeilenelement nicht enthalten</translation>
    </message>
    <message>
        <source>the row element cannot hold a page header or footer</source>
        <translation>das Zeilenelement kann keine Kopf- oder Fußzeile enthalten</translation>
    </message>
</context>
<context>
    <name>ResultTableFiles</name>
    <message>
        <source>Cannot delete the table &quot;%1&quot;: %2</source>
        <translation>Die Tabelle „%1“ kann nicht gelöscht werden: %2</translation>
    </message>
</context>
<context>
    <name>ScanValuePlot</name>
    <message>
        <source>Plot area: drag a cursor or a limit line to move it; double-click a limit&apos;s value to type it</source>
        <translation>Diagrammfläche: einen Cursor oder eine Grenzwertlinie ziehen, um sie zu verschieben; Doppelklick auf den Wert einer Grenze, um ihn einzugeben</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>SequenceCells</name>
    <message>
        <source>Step %1: &apos;%2&apos; is not a valid integer value. A step time is a whole number of seconds from 0 to %3.</source>
        <translation>Schritt %1: „%2“ ist kein gültiger ganzzahliger Wert. Eine Schrittzeit ist eine ganze Zahl von Sekunden von 0 bis %3.</translation>
    </message>
</context>
<context>
    <name>SequenceGrid</name>
    <message>
        <source>Enter a time in seconds (digits and one decimal separator); a run takes whole seconds only; at most %1 characters.</source>
        <translation>Eine Zeit in Sekunden eingeben (Ziffern und ein Dezimaltrennzeichen); ein Lauf nimmt nur ganze Sekunden; höchstens %1 Zeichen.</translation>
    </message>
    <message>
        <source>Enter a number (digits and one decimal separator) or N for a channel that does not take part; at most %1 characters.</source>
        <translation>Eine Zahl eingeben (Ziffern und ein Dezimaltrennzeichen) oder N für einen Kanal, der nicht teilnimmt; höchstens %1 Zeichen.</translation>
    </message>
</context>
<context>
    <name>SequencePages</name>
    <message>
        <source>Voltage scan, program and GO/NG test</source>
        <translation>Spannungsrampe, Programm und GO/NG-Prüfung</translation>
    </message>
    <message>
        <source>Voltage scan of each channel</source>
        <translation>Spannungsrampe jedes Kanals</translation>
    </message>
    <message>
        <source>Steps of the program</source>
        <translation>Schritte des Programms</translation>
    </message>
    <message>
        <source>Steps of the GO/NG test and their results</source>
        <translation>Schritte der GO/NG-Prüfung und ihre Ergebnisse</translation>
    </message>
    <message>
        <source>The name a completed GO/NG test is recorded under</source>
        <translation>Der Name, unter dem eine abgeschlossene GO/NG-Prüfung gespeichert wird</translation>
    </message>
</context>
<context>
    <name>SequenceRunner</name>
    <message>
        <source>%1 Link lost during %2 (%3); the run goes on and applies its setting again when the instrument is back.</source>
        <translation>%1 Verbindung verloren bei %2 (%3); der Lauf geht weiter und stellt seinen Sollwert erneut ein, sobald das Gerät wieder da ist.</translation>
    </message>
    <message>
        <source>%1 Link back: %2 applied again, the last setting of the run that ended while the link was lost.</source>
        <translation>%1 Verbindung wieder da: %2 erneut eingestellt, der letzte Sollwert des Laufs, der während der Unterbrechung endete.</translation>
    </message>
    <message>
        <source>%1 Link back: %2 applied again; the run goes on.</source>
        <translation>%1 Verbindung wieder da: %2 erneut eingestellt; der Lauf geht weiter.</translation>
    </message>
</context>
<context>
    <name>SerialNumberBar</name>
    <message>
        <source>Serial Number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <source>Ask at each Run</source>
        <translation>Bei jedem Start fragen</translation>
    </message>
    <message>
        <source>The serial number of the unit under test, kept with the run in the history; typed or scanned</source>
        <translation>Die Seriennummer des Prüflings, mit dem Lauf in der Historie gespeichert; eingetippt oder gescannt</translation>
    </message>
    <message>
        <source>Run asks for the serial number of each unit</source>
        <translation>Start fragt nach der Seriennummer jedes Prüflings</translation>
    </message>
    <message>
        <source>GO/NG Run</source>
        <translation>GO/NG-Lauf</translation>
    </message>
    <message>
        <source>Serial number of the unit to test:</source>
        <translation>Seriennummer des Prüflings:</translation>
    </message>
</context>
<context>
    <name>ServerProbe</name>
    <message>
        <source>the server does not answer (no answer within %1 s)</source>
        <translation>der Server antwortet nicht (keine Antwort innerhalb von %1 s)</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>Cannot open &quot;%1&quot;: it is not a regular file.</source>
        <translation>„%1“ kann nicht geöffnet werden: es ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 damaged copies are kept already</source>
        <translation>%1 beschädigte Kopien sind bereits aufbewahrt</translation>
    </message>
</context>
<context>
    <name>StatusPanels</name>
    <message>
        <source>: Link lost</source>
        <translation>: Verbindung verloren</translation>
    </message>
    <message>
        <source>Low latency</source>
        <translation>Geringe Latenz</translation>
    </message>
</context>
<context>
    <name>SystemSerialPort</name>
    <message>
        <source>there is no such device</source>
        <translation>es gibt kein solches Gerät</translation>
    </message>
    <message>
        <source>access is denied, or another program is using the port</source>
        <translation>der Zugriff wird verweigert, oder ein anderes Programm benutzt die Schnittstelle</translation>
    </message>
    <message>
        <source>the port is open already</source>
        <translation>die Schnittstelle ist bereits geöffnet</translation>
    </message>
    <message>
        <source>the device was removed or stopped working (unplugged, switched off or hung up)</source>
        <translation>das Gerät wurde entfernt oder arbeitet nicht mehr (abgezogen, ausgeschaltet oder aufgelegt)</translation>
    </message>
    <message>
        <source>the device was removed or hung up (reading from it failed)</source>
        <translation>das Gerät wurde entfernt oder hat aufgelegt (Lesen schlug fehl)</translation>
    </message>
    <message>
        <source>writing to the device failed</source>
        <translation>das Schreiben auf das Gerät schlug fehl</translation>
    </message>
    <message>
        <source>the device did not respond in time</source>
        <translation>das Gerät hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the device does not support the settings (baud rate, 8N1)</source>
        <translation>das Gerät unterstützt die Einstellungen nicht (Baudrate, 8N1)</translation>
    </message>
    <message>
        <source>the port is not open</source>
        <translation>die Schnittstelle ist nicht geöffnet</translation>
    </message>
    <message>
        <source>an unknown error of the serial port</source>
        <translation>ein unbekannter Fehler der seriellen Schnittstelle</translation>
    </message>
    <message>
        <source>Cannot open serial port &quot;%1&quot; (%2): %3.</source>
        <translation>Die serielle Schnittstelle „%1“ (%2) kann nicht geöffnet werden: %3.</translation>
    </message>
    <message>
        <source>Cannot write to serial port &quot;%1&quot;: the port is not open.</source>
        <translation>Auf die serielle Schnittstelle „%1“ kann nicht geschrieben werden: sie ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>Cannot write to serial port &quot;%1&quot;: %2.</source>
        <translation>Auf die serielle Schnittstelle „%1“ kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Serial port &quot;%1&quot; stopped working: %2.</source>
        <translation>Die serielle Schnittstelle „%1“ arbeitet nicht mehr: %2.</translation>
    </message>
</context>
<context>
    <name>TDBGridExport</name>
    <message>
        <source>Cannot create the folder &quot;%1&quot; for the workbook</source>
        <translation>Der Ordner „%1“ für die Arbeitsmappe kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The workbook has been written to %1</source>
        <translation>Die Arbeitsmappe wurde nach %1 geschrieben</translation>
    </message>
    <message>
        <source>The table changed while it was exported, so nothing was written. Export it again to write it as it is now.</source>
        <translation>Die Tabelle hat sich während des Exports geändert, daher wurde nichts geschrieben. Exportieren Sie erneut, um sie in ihrem jetzigen Stand zu schreiben.</translation>
    </message>
</context>
<context>
    <name>TExportProgressForm</name>
    <message>
        <source>Export in progress</source>
        <translation>Export läuft</translation>
    </message>
    <message>
        <source>Records written</source>
        <translation>Geschriebene Datensätze</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TFormVAWindow</name>
    <message>
        <source>Limit value</source>
        <translation>Grenzwert</translation>
    </message>
    <message>
        <source>Tracking paused</source>
        <translation>Nachführung angehalten</translation>
    </message>
    <message>
        <source>The axes no longer follow new rows; Resume tracking makes them follow again.</source>
        <translation>Die Achsen folgen neuen Zeilen nicht mehr; „Nachführung fortsetzen“ lässt sie wieder folgen.</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>Speichere %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Loading %1</source>
        <translation>Lade %1</translation>
    </message>
    <message>
        <source>Loading %1 files from %2</source>
        <translation>Lade %1 Dateien aus %2</translation>
    </message>
    <message>
        <source>%1 + 1 file</source>
        <translation>%1 + 1 Datei</translation>
    </message>
    <message>
        <source>%1 + %2 files</source>
        <translation>%1 + %2 Dateien</translation>
    </message>
</context>
<context>
    <name>TForm_Config</name>
    <message>
        <source>The port name &apos;%1&apos; has %2 characters; the settings hold at most %3.</source>
        <translation>Der Portname „%1“ hat %2 Zeichen; die Einstellungen fassen höchstens %3.</translation>
    </message>
    <message>
        <source>%1 %2: &apos;%3&apos; is not a valid step size.
A knob steps by a number above 0.</source>
        <translation>%1 %2: „%3“ ist keine gültige Schrittweite.
Ein Drehknopf braucht eine Zahl über 0.</translation>
    </message>
</context>
<context>
    <name>TForm_GoNGTable</name>
    <message>
        <source>Folder for exported workbooks</source>
        <translation>Ordner für exportierte Arbeitsmappen</translation>
    </message>
    <message>
        <source>Tables in the result folder</source>
        <translation>Tabellen im Ergebnisordner</translation>
    </message>
    <message>
        <source>Rows of the displayed table</source>
        <translation>Zeilen der angezeigten Tabelle</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tabellen</translation>
    </message>
    <message>
        <source>The result tables and the run history</source>
        <translation>Die Ergebnistabellen und die Laufhistorie</translation>
    </message>
    <message>
        <source>Workbook folder</source>
        <translation>Arbeitsmappen-Ordner</translation>
    </message>
    <message>
        <source>There is no table &quot;%1&quot; in the result folder &quot;%2&quot;.</source>
        <translation>Im Ergebnisordner „%2“ gibt es keine Tabelle „%1“.</translation>
    </message>
    <message>
        <source>Delete row %1?</source>
        <translation>Zeile %1 löschen?</translation>
    </message>
    <message>
        <source>Folder for exported workbooks: %1</source>
        <translation>Ordner für exportierte Arbeitsmappen: %1</translation>
    </message>
</context>
<context>
    <name>TForm_Main</name>
    <message>
        <source>A parameter file cannot be opened while a program or GO/NG run is going on. Stop the run first.</source>
        <translation>Während ein Programm- oder GO/NG-Lauf läuft, kann keine Parameterdatei geöffnet werden. Halten Sie zuerst den Lauf an.</translation>
    </message>
</context>
<context>
    <name>TrendPlot</name>
    <message>
        <source>Legend of the channels</source>
        <translation>Legende der Kanäle</translation>
    </message>
</context>
<context>
    <name>UnrecordedResultsBox</name>
    <message>
        <source>The results of the run are kept until they are recorded. Retry records them under &quot;%1&quot; again; Save As records them under another name.</source>
        <translation>Die Ergebnisse des Laufs bleiben erhalten, bis sie gespeichert sind. „Wiederholen“ speichert sie erneut unter „%1“, „Speichern unter“ unter einem anderen Namen.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Record the results under the name:</source>
        <translation>Ergebnisse speichern unter dem Namen:</translation>
    </message>
</context>
<context>
    <name>VoltageScanRunner</name>
    <message>
        <source>Voltage scan: &apos;%1&apos; is not a valid integer value. The interval is a whole number of seconds from 0 to 2147483.</source>
        <translation>Spannungsrampe: „%1“ ist kein gültiger ganzzahliger Wert. Das Intervall ist eine ganze Zahl von Sekunden von 0 bis 2147483.</translation>
    </message>
    <message>
        <source>the scan&apos;s voltages %1, %2, %3</source>
        <translation>Rampenspannungen %1, %2, %3</translation>
    </message>
</context>
</TS>
