{{%AUTOESCAPE context="HTML"}}
<p>{{ORGANISER}} sparar bara det tävlingarna behöver. Så här går det till.</p>
<h2>Vad vi sparar</h2>
<ul>
<li>Din e-postadress, och ditt lösenord som ett saltat kontrollvärde (själva lösenordet sparas aldrig).</li>
<li>Vem som tipsade dig, om du skrev in en tipsare.</li>
<li>Dina registrerade poäng med speltid, tid för registreringen och en beskrivning av spelet och datorn som spelet skickar (processortyp, en kontrollsumma av programmet).</li>
<li>Datorns nätadress för poäng som inte godtas och för brev vi skickar, för att stoppa missbruk, och de nätadresser du loggat in från under det senaste halvåret, så att den som gissar lösenord inte stänger ute dig.</li>
<li>En kaka ("frosto_form") som skyddar formulären, och när du loggar in en kaka ("frosto_medlem") som gäller i en timme.</li>
</ul>
<h2>Hur länge</h2>
<p>Så länge du är medlem. Avslutar du medlemskapet tas din adress, ditt lösenord, dina länkar och brev bort direkt; dina poäng finns kvar utan namn och syns inte på topplistorna. Länkar för nytt lösenord gäller en timme och bekräftelselänkar en vecka.</p>
<h2>Vem ser uppgifterna</h2>
<p>Topplistorna visar bara en förkortad adress (till exempel "spe…e@exempel.se"). Hela uppgifterna ser bara arrangören, för att utse vinnare och stoppa fusk. Vi säljer eller lämnar inte ut dem.</p>
<h2>Dina rättigheter</h2>
<p>På <a href="/medlem/">Mitt medlemskap</a> ser du dina poäng, byter lösenord och avslutar medlemskapet. Vill du veta mer eller få ut dina uppgifter: skriv till <a href="mailto:{{CONTACT}}">{{CONTACT}}</a>. Personuppgiftsansvarig är {{ORGANISER}}{{#ADDRESS}}, {{ORGANISER_ADDRESS}}{{/ADDRESS}}.</p>
