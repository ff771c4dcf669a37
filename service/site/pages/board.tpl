{{%AUTOESCAPE context="HTML"}}
{{#EMPTY}}
<p>{{EMPTY_TEXT}}</p>
{{/EMPTY}}
{{#TABLE}}
<table class="tavla">
<thead><tr><th>Plats</th><th>Medlem</th><th>{{VALUE_HEADING}}</th>{{#LEVELS}}<th>bana</th>{{/LEVELS}}{{#DATED}}<th>Datum</th>{{/DATED}}{{#REPLAYS}}<th>Repris</th>{{/REPLAYS}}</tr></thead>
<tbody>
{{#ROW}}
<tr><td>{{PLACE}}</td><td>{{MEMBER}}</td><td>{{VALUE}}{{#UNVERIFIED}}*{{/UNVERIFIED}}{{#OWN_SEED}}°{{/OWN_SEED}}</td>{{#LEVELS}}<td data-rubrik="bana">{{LEVEL}}</td>{{/LEVELS}}{{#DATED}}<td data-rubrik="datum">{{DATE}}</td>{{/DATED}}{{#REPLAYS}}<td>{{#REPLAY}}<a href="{{GAME_PATH}}?repris={{REPLAY_ID}}">spela upp</a> · <a href="{{REPLAY_PATH}}{{REPLAY_ID}}">ladda ner</a>{{/REPLAY}}</td>{{/REPLAYS}}</tr>
{{/ROW}}
</tbody>
</table>
{{#UNVERIFIED_NOTE}}<p>* ej verifierad: poängen kom utan repris.</p>{{/UNVERIFIED_NOTE}}
{{#OWN_SEED_NOTE}}<p>° eget frö: spelet började utan kontakt med tävlingen och drog fjärilarnas slumptal själv.</p>{{/OWN_SEED_NOTE}}
{{/TABLE}}
